#include "main_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>

#include "background_layer_widget.h"
#include "bag_layer_widget.h"
#include "dialogue_layer_widget.h"
#include "ending_layer_widget.h"
#include "game_layer_widget.h"
#include "item_notice_layer_widget.h"
#include "long_text_layer_widget.h"
#include "menu_layer_widget.h"
#include "modal_layer_widget.h"
#include "qt_platform.h"
#include "story_page_layer_widget.h"
#include "style.h"
#include "toast_layer_widget.h"

namespace greylamp::ui {

using greylamp::LayerId;

namespace {
constexpr int FRAME_MS = 16;
// A stalled frame (a dragged window, a debugger) must not make the game leap ahead.
constexpr double MAX_FRAME_SECONDS = 0.25;

AssetResolver default_assets() {
  return [dir = QtPlatform::find_asset_dir()](const std::string& relative) {
    return QtPlatform::asset_file(dir, relative);
  };
}
}  // namespace

MainWindow::MainWindow(greylamp::GameController& controller, AssetResolver assets, QWidget* parent)
    : QWidget(parent), controller_(controller), pictures_(assets ? std::move(assets) : default_assets()) {
  setWindowTitle(QStringLiteral("灰灯夜行"));
  setMinimumSize(960, 540);
  resize(1280, 720);

  root_ = new QWidget(this);
  root_->setObjectName(QStringLiteral("root"));
  const bool mobile = controller_.is_mobile();
  // Created bottom to top, so each later sibling draws over and takes input before the
  // earlier ones.
  layers_[std::size_t(LayerId::Background)] = new BackgroundLayerWidget(root_);
  layers_[std::size_t(LayerId::Game)] = new GameLayerWidget(mobile, pictures_, root_);
  layers_[std::size_t(LayerId::Menu)] = new MenuLayerWidget(mobile, root_);
  layers_[std::size_t(LayerId::Modal)] = new ModalLayerWidget(mobile, root_);
  layers_[std::size_t(LayerId::StoryPages)] = new StoryPageLayerWidget(mobile, root_);
  auto* dialogue = new DialogueLayerWidget(mobile, pictures_, root_);
  layers_[std::size_t(LayerId::Dialogue)] = dialogue;
  layers_[std::size_t(LayerId::Bag)] = new BagLayerWidget(mobile, pictures_, root_);
  layers_[std::size_t(LayerId::Ending)] = new EndingLayerWidget(mobile, pictures_, root_);
  layers_[std::size_t(LayerId::LongText)] = new LongTextLayerWidget(mobile, root_);
  layers_[std::size_t(LayerId::Toast)] = new ToastLayerWidget(mobile, root_);
  layers_[std::size_t(LayerId::ItemNotice)] = new ItemNoticeLayerWidget(mobile, pictures_, root_);
  for (LayerWidget* l : layers_)
    l->set_press_handler([this](LayerId id, const greylamp::Button& b) { on_press(id, b); });
  dialogue->set_click_handler([this] {
    // Like a button, only while nothing covers the dialogue.
    if (controller_.screen().top_input_layer() != LayerId::Dialogue) return;
    controller_.click_dialogue();
    after_input();
  });

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  QObject::connect(escape, &QShortcut::activated, this, [this] {
    controller_.key(greylamp::Key::Escape);
    after_input();
  });
  auto* fullscreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
  QObject::connect(fullscreen, &QShortcut::activated, this, [this] { toggle_fullscreen(); });

  // Sent to the background and brought back (phones); a desktop window that only loses
  // focus is neither.
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                   [this](Qt::ApplicationState state) {
                     if (state == Qt::ApplicationSuspended && !suspended_) {
                       suspended_ = true;
                       controller_.app_pause();
                       after_input();
                     } else if (state == Qt::ApplicationActive && suspended_) {
                       suspended_ = false;
                       controller_.app_resume();
                       after_input();
                     }
                   });

  sync();
  last_frame_usec_ = controller_.platform().monotonic_usec();
  frame_timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&frame_timer_, &QTimer::timeout, this, [this] { frame(); });
  frame_timer_.start(FRAME_MS);
}

void MainWindow::frame() {
  // Frames run on the platform's clock, the one the game's timers read.
  const std::int64_t now = controller_.platform().monotonic_usec();
  const double seconds =
      last_frame_usec_ < 0 ? 0.0 : std::clamp((now - last_frame_usec_) / 1e6, 0.0, MAX_FRAME_SECONDS);
  last_frame_usec_ = now;
  controller_.tick(seconds);
  sync();
}

void MainWindow::sync() {
  const greylamp::ScreenModel& model = controller_.screen();
  for (std::size_t i = 0; i < greylamp::LAYER_COUNT; ++i) {
    const greylamp::Layer& l = model.layer(LayerId(i));
    LayerWidget* w = layers_[i];
    if (!drawn_once_[i] || l.revision != drawn_revision_[i]) {
      w->render(model);
      w->setVisible(l.visible);
      drawn_revision_[i] = l.revision;
      drawn_once_[i] = true;
    }
  }
  const std::int64_t now = controller_.now_ms();
  for (std::size_t i = 0; i < greylamp::LAYER_COUNT; ++i)
    if (model.layer(LayerId(i)).visible) layers_[i]->frame(model, now);
  keep_focus_on_top();
}

void MainWindow::on_press(LayerId id, const greylamp::Button& button) {
  // Only the topmost layer that takes input can be pressed; the backdrops see to that for
  // the pointer, this for the keyboard.
  if (controller_.screen().top_input_layer() != id) return;
  controller_.press(button);
  after_input();
}

void MainWindow::after_input() { sync(); }

LayerWidget* MainWindow::top_input_widget() const {
  const auto top = controller_.screen().top_input_layer();
  return top ? layer(*top) : nullptr;
}

void MainWindow::keep_focus_on_top() {
  // Keys must not reach a button that a newer layer covers.
  LayerWidget* top = top_input_widget();
  if (!top || !isActiveWindow()) return;
  QWidget* f = focusWidget();
  // A layer that comes to the top holds the focus itself: the focus Qt passes on from a
  // hidden button would light a button's focus ring the player never reached for.
  const bool new_top = top != focused_top_;
  focused_top_ = top;
  if (new_top || !f || !top->isAncestorOf(f)) top->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::focusNextPrevChild(bool next) {
  // Tab walks the buttons of the topmost layer only.
  LayerWidget* top = top_input_widget();
  if (!top) return false;
  QList<QPushButton*> buttons;
  for (QPushButton* b : top->findChildren<QPushButton*>())
    if (b->isVisibleTo(top) && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus)) buttons << b;
  if (buttons.isEmpty()) return true;
  const qsizetype at = buttons.indexOf(qobject_cast<QPushButton*>(focusWidget()));
  qsizetype to;
  if (at < 0) to = next ? 0 : buttons.size() - 1;
  else to = (at + (next ? 1 : buttons.size() - 1)) % buttons.size();
  buttons[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool MainWindow::click_label(const QString& label) {
  LayerWidget* top = top_input_widget();
  if (!top) return false;
  const QString text = button_text(label.toStdString());
  for (QPushButton* b : top->findChildren<QPushButton*>()) {
    if (b->text() == text && b->isVisibleTo(top) && b->isEnabled()) {
      b->click();
      return true;
    }
  }
  return false;
}

void MainWindow::toggle_fullscreen() {
  if (isFullScreen()) showNormal();
  else showFullScreen();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Focus rests on the layer, not on its first button: the gold focus ring appears only
  // once the player reaches for the keyboard.
  if (LayerWidget* top = top_input_widget()) top->setFocus(Qt::OtherFocusReason);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  root_->setGeometry(rect());
  for (LayerWidget* l : layers_) l->setGeometry(root_->rect());
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // A held key advances once, not at the keyboard's repeat rate.
  const bool advance = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                       event->key() == Qt::Key_Enter;
  if (advance && event->isAutoRepeat()) {
    event->accept();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Space: controller_.key(greylamp::Key::Space); break;
    case Qt::Key_Return: controller_.key(greylamp::Key::Enter); break;
    case Qt::Key_Enter: controller_.key(greylamp::Key::KeypadEnter); break;
    case Qt::Key_Back: controller_.back(); break;
    default: QWidget::keyPressEvent(event); return;
  }
  after_input();
}

}  // namespace greylamp::ui
