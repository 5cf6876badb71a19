// The yardstick for the window's start-up and memory: the least a Qt Widgets program can
// do to put Chinese on the screen, one label in the CJK face, painted once.

#include <QApplication>
#include <QLabel>

#include "first_paint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("灰灯夜行"));
  QFont font;
  font.setFamilies({QStringLiteral("Noto Serif CJK SC")});
  font.setPixelSize(48);
  label.setFont(font);
  label.setAlignment(Qt::AlignCenter);
  label.resize(1280, 720);
  FirstPaint probe(&label, [] { QCoreApplication::quit(); });
  label.show();
  return app.exec();
}
