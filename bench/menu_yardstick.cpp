// The yardstick for the window's start-up: the main menu's own words, in the faces and
// pixel sizes the menu sets them in, as plain labels and push buttons in a window of the
// menu's size, painted once. What the game spends beyond this is its own doing.
//   greylamp_menu_yardstick            shows them and says "painted"
//   greylamp_menu_yardstick --texts    prints the words, one a line, and quits (the
//                                      driver checks them against a fresh game's menu)

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>

#include "first_paint.h"

namespace {

// The menu's faces: the serif's regular face, which the menu also draws its bold text
// from (emboldened, below outline sizes), without hinting.
QFont serif(int pixel_size, bool bold = false) {
  QFont f;
  f.setFamilies({QStringLiteral("Noto Serif CJK SC")});
  f.setStyleName(QStringLiteral("Regular"));
  f.setPixelSize(pixel_size);
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

struct Text {
  const char* text;
  int pixel_size;
  bool bold;
  bool enabled = true;
};

// A first start's menu at 1280×720: emblem, title, subtitle, then the buttons in order.
const Text NOTICE[] = {{"禁", 54, true}, {"灰 灯 夜 行", 42, true}, {"十五日倒计时 · 灵异生存", 16, false}};
const Text BUTTONS[] = {
    {"开始新游戏", 19, true},       {"继续上次进度", 19, true, false},  {"结局图鉴  0 / 10", 16, false},
    {"园区档案  0 条", 16, false},  {"遗物柜  已装备 0", 16, false}, {"残忆养成  0 / 15级", 16, false},
    {"玩法说明", 15, false},        {"设置", 15, false},              {"隐私政策", 15, false},
};
const Text MEMORY{"残忆  0", 15, false};
// The tagline as the menu sets it: rich text at 15 pixels, lines at 150%, the last in red.
const char* const TAGLINE =
    "<div style=\"white-space:pre-wrap;line-height:150%\">高薪日结，当天发钱。<br>包吃包住，床位已经铺好。<br>"
    "活儿轻松，会折纸就能上手。<br>来去自由，急缺人手。<br><span style=\"color:#9d3e43\">——整张招工启事里，"
    "只有最后四个字是真的：厂里确实缺人。</span></div>";
constexpr int TAGLINE_PX = 15, TAGLINE_WIDTH = 456, BUTTONS_WIDTH = 320;

void print_texts() {
  for (const Text& t : NOTICE) std::printf("%s\n", t.text);
  std::printf("%s\n", qPrintable(QTextDocumentFragment::fromHtml(QString::fromUtf8(TAGLINE)).toPlainText()));
  for (const Text& t : BUTTONS) std::printf("%s\n", t.text);
  std::printf("%s\n", MEMORY.text);
}

QLabel* label(const Text& t, QWidget* parent) {
  auto* l = new QLabel(QString::fromUtf8(t.text), parent);
  l->setFont(serif(t.pixel_size, t.bold));
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--texts") == 0) {
    print_texts();
    return 0;
  }
  QApplication app(argc, argv);
  QWidget window;
  window.resize(1280, 720);
  auto* row = new QHBoxLayout(&window);
  auto* notice = new QVBoxLayout;
  auto* menu = new QVBoxLayout;
  row->addStretch(1);
  row->addLayout(notice);
  row->addLayout(menu);
  row->addStretch(1);

  notice->addStretch(1);
  for (const Text& t : NOTICE) notice->addWidget(label(t, &window));
  auto* tagline = new QLabel(QString::fromUtf8(TAGLINE), &window);
  tagline->setTextFormat(Qt::RichText);
  tagline->setWordWrap(true);
  tagline->setFont(serif(TAGLINE_PX));
  tagline->setFixedWidth(TAGLINE_WIDTH);
  notice->addWidget(tagline);
  notice->addStretch(1);

  menu->addStretch(1);
  for (const Text& t : BUTTONS) {
    auto* b = new QPushButton(QString::fromUtf8(t.text), &window);
    b->setFont(serif(t.pixel_size, t.bold));
    b->setFixedWidth(BUTTONS_WIDTH);
    b->setEnabled(t.enabled);  // a first start has nothing to continue
    menu->addWidget(b);
  }
  menu->addWidget(label(MEMORY, &window));
  menu->addStretch(1);

  FirstPaint probe(&window, [] { QCoreApplication::quit(); });
  window.show();
  return app.exec();
}
