#include "main_window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
#include "textures.h"
#include "toast_layer_widget.h"

namespace greylamp::ui {

using greylamp::LayerId;

namespace {
constexpr int FRAME_MS = 16;
// The first paint reaches the screen before the layers not shown yet are built.
constexpr int REST_AFTER_MS = 3 * FRAME_MS;
// A stalled frame (a dragged window, a debugger) must not make the game leap ahead.
constexpr double MAX_FRAME_SECONDS = 0.25;
// A window dragged or resized is written to the settings once it has rested this long.
constexpr int PLACE_REST_MS = 600;

AssetResolver default_assets() {
  return [dir = QtPlatform::find_asset_dir()](const std::string& relative) {
    return QtPlatform::asset_file(dir, relative);
  };
}
}  // namespace

MainWindow::MainWindow(greylamp::GameController& controller, AssetResolver assets, QWidget* parent)
    : QWidget(parent), controller_(controller), pictures_(assets ? std::move(assets) : default_assets()) {
#if defined(__GLIBC__)
  // Every picture, card and screen-sized buffer in a mapping of its own: the memory of one
  // let go (a screen closed, a picture no longer shown) goes back to the system at once
  // instead of staying with the heap.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // The short-lived workers that make pictures ahead (and Qt's painting pool) share the one
  // heap: an arena each would keep what they freed.
  mallopt(M_ARENA_MAX, 1);
#endif
  setWindowTitle(QStringLiteral("灰灯夜行"));
  setMinimumSize(960, 540);
  resize(1280, 720);
  // The first paint's fibres and shadow are made on another core while the menu is built.
  make_textures_ahead(scale_for(size()));

  root_ = new QWidget(this);
  root_->setObjectName(QStringLiteral("root"));
  root_->setGeometry(rect());
  // Only what start-up shows is built before the first paint; the other layers follow in
  // the idle moments after it, or at once when something needs one sooner.
  const greylamp::ScreenModel& model = controller_.screen();
  for (std::size_t i = 0; i < greylamp::LAYER_COUNT; ++i)
    if (model.layer(LayerId(i)).visible) build_layer(LayerId(i));

  // Every key and press inside the window passes here first, whichever widget has the focus.
  qApp->installEventFilter(this);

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

  set_speech_engine([] { return make_qt_speech_engine(); });
  // The pads are looked for once the window is up, not before its first paint.
  QTimer::singleShot(REST_AFTER_MS, this, [this] { gamepad(); });
  place_timer_.setSingleShot(true);
  place_timer_.setInterval(PLACE_REST_MS);
  QObject::connect(&place_timer_, &QTimer::timeout, this, [this] { write_place(); });

  sync();
  frame_timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&frame_timer_, &QTimer::timeout, this, [this] { frame(); });
  set_frame_timer(true);
}

MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

LayerWidget* MainWindow::layer(LayerId id) { return build_layer(id); }

LayerWidget* MainWindow::build_layer(LayerId id) {
  LayerWidget*& slot = layers_[std::size_t(id)];
  if (slot) return slot;
  const bool mobile = controller_.is_mobile();
  switch (id) {
    case LayerId::Background: {
      auto* night = new BackgroundLayerWidget(root_);
      night->set_covered_by([this] {
        QRegion paper;
        for (std::size_t i = std::size_t(LayerId::Background) + 1; i < greylamp::LAYER_COUNT; ++i)
          if (LayerWidget* l = layers_[i]; l && l->isVisible()) paper += l->paper().translated(l->pos());
        return paper;
      });
      slot = night;
      break;
    }
    case LayerId::Game: slot = new GameLayerWidget(mobile, pictures_, root_); break;
    case LayerId::Menu: slot = new MenuLayerWidget(mobile, root_); break;
    case LayerId::Modal: slot = new ModalLayerWidget(mobile, root_); break;
    case LayerId::StoryPages: slot = new StoryPageLayerWidget(mobile, root_); break;
    case LayerId::Dialogue: {
      auto* dialogue = new DialogueLayerWidget(mobile, pictures_, root_);
      dialogue->set_click_handler([this] {
        // Like a button, only while nothing covers the dialogue.
        if (controller_.screen().top_input_layer() != LayerId::Dialogue) return;
        controller_.click_dialogue();
        after_input();
      });
      slot = dialogue;
      break;
    }
    case LayerId::Bag: slot = new BagLayerWidget(mobile, pictures_, root_); break;
    case LayerId::Ending: slot = new EndingLayerWidget(mobile, pictures_, root_); break;
    case LayerId::LongText: slot = new LongTextLayerWidget(mobile, root_); break;
    case LayerId::Toast: slot = new ToastLayerWidget(mobile, root_); break;
    case LayerId::ItemNotice: slot = new ItemNoticeLayerWidget(mobile, pictures_, root_); break;
  }
  slot->set_press_handler([this](LayerId pressed, const greylamp::Button& b) { on_press(pressed, b); });
  slot->setGeometry(root_->rect());
  // Each later layer draws over and takes input before the earlier ones, in whatever order
  // they were built.
  for (LayerWidget* l : layers_)
    if (l) l->raise();
  draw(id);
  if (std::none_of(layers_.begin(), layers_.end(), [](LayerWidget* l) { return l == nullptr; }))
    StillBeneath::prepare(slot);
  return slot;
}

void MainWindow::draw(LayerId id) {
  // Whatever the game shows from now on is drawn over the real model only.
  end_rehearsal();
  const greylamp::ScreenModel& model = controller_.screen();
  LayerWidget* w = layers_[std::size_t(id)];
  const bool visible = model.layer(id).visible;
  // A layer going away goes before it is refilled: the emptier content it is given would
  // mark the screen beneath it for painting anew, where nothing has changed.
  if (!visible && !w->isHidden()) {
    if (std::size_t(id) == quiet_close_) w->close_quietly();
    w->hide();
  }
  w->render(model);
  if (visible && w->isHidden()) {
    w->open_over_screen();
    w->show();
  }
  drawn_revision_[std::size_t(id)] = model.layer(id).revision;
}

void MainWindow::frame_layers(std::int64_t now_ms) {
  const greylamp::ScreenModel& model = controller_.screen();
  for (std::size_t i = 0; i < greylamp::LAYER_COUNT; ++i)
    if (model.layer(LayerId(i)).visible && layers_[i]) layers_[i]->frame(model, now_ms);
}

void MainWindow::build_rest() {
  if (settled_) return;
  // One layer per turn of the event loop, so a click on the menu is never kept waiting.
  for (std::size_t i = 0; i < greylamp::LAYER_COUNT; ++i) {
    if (layers_[i]) continue;
    build_layer(LayerId(i));
    QTimer::singleShot(0, this, [this] { build_rest(); });
    return;
  }
  read_sheets_ahead();
  warm_up_from(0);
}

void MainWindow::warm_up_from(std::size_t from) {
  if (settled_) return;
  // A layer not shown a turn of the event loop: no click waits on more than one.
  for (std::size_t i = from; i < greylamp::LAYER_COUNT; ++i) {
    if (!layers_[i] || !layers_[i]->isHidden()) continue;
    layers_[i]->warm_up();
    QTimer::singleShot(0, this, [this, i] { warm_up_from(i + 1); });
    return;
  }
  rehearse_first_morning();
}

namespace {
constexpr int REHEARSAL_BAND = 60;  // rows of a layer drawn in one turn: a few milliseconds

// `rows` of a hidden layer from `top` down, drawn as the window would into `band` (the
// screen's kind of pixels, one for the whole rehearsal) and thrown away.
void draw_unseen(QImage& band, QWidget* layer, int top, int rows) {
  if (band.width() < layer->width()) band = QImage(layer->width(), REHEARSAL_BAND, QImage::Format_RGB32);
  band.fill(Qt::black);
  layer->render(&band, QPoint(), QRegion(0, top, layer->width(), rows), QWidget::DrawChildren);
}
}  // namespace

void MainWindow::rehearse_first_morning() {
  if (rehearsed_) return;
  // Not before the picture sheets are in: the day screen would read its own on this thread.
  if (!pictures_.done_reading()) {
    QTimer::singleShot(REST_AFTER_MS, this, [this] { rehearse_first_morning(); });
    return;
  }
  rehearsed_ = true;
  LayerWidget* day = layers_[std::size_t(LayerId::Game)];
  LayerWidget* pages = layers_[std::size_t(LayerId::StoryPages)];
  if (!day || !pages || !day->isHidden() || !pages->isHidden()) return;
  auto sample = std::make_shared<greylamp::ScreenModel>(greylamp::first_morning_screen(controller_.is_mobile()));
  // A log the real one can never be taken for: refilled from it, the view starts it afresh.
  sample->story_log.generation = std::numeric_limits<std::uint64_t>::max();
  // The page whole and not opening: every word of it drawn, no fade begun.
  sample->story.visible = false;
  sample->story.visible_chars = sample->story.total_chars;
  auto band = std::make_shared<QImage>();
  for (LayerWidget* l : {day, pages}) {
    rehearsal_.push_back([l, sample] { l->render(*sample); });
    for (int top = 0; top < l->height(); top += REHEARSAL_BAND)
      rehearsal_.push_back(
          [l, top, band] { draw_unseen(*band, l, top, std::min(REHEARSAL_BAND, l->height() - top)); });
    rehearsal_.push_back([this, l] { l->render(controller_.screen()); });
  }
  rehearse_next();
}

void MainWindow::rehearse_next() {
  if (rehearsal_.empty()) return;
  const std::function<void()> part = std::move(rehearsal_.front());
  rehearsal_.pop_front();
  part();
  if (!rehearsal_.empty()) QTimer::singleShot(0, this, [this] { rehearse_next(); });
}

void MainWindow::end_rehearsal() {
  if (rehearsal_.empty()) return;
  // Before a layer is drawn from the real model, those the sample filled are refilled from
  // it, while they are still hidden.
  for (LayerId id : {LayerId::Game, LayerId::StoryPages})
    if (LayerWidget* l = layers_[std::size_t(id)]; l && l->isHidden()) l->render(controller_.screen());
  rehearsal_.clear();
}

void MainWindow::read_sheets_ahead() {
  // The first day's screen and the first purchase show parts of the picture sheets: read
  // them now, while the menu is read, not in the frame of the press that shows them.
  if (sheets_asked_) return;
  sheets_asked_ = true;
  pictures_.read_ahead({std::begin(greylamp::PICTURE_SHEETS), std::end(greylamp::PICTURE_SHEETS)});
}

void MainWindow::settle_in() {
  // Done here, the waiting's own turns (if begun) find nothing left to do.
  settled_ = true;
  for (std::size_t i = 0; i < greylamp::LAYER_COUNT; ++i)
    if (!layers_[i]) build_layer(LayerId(i));
  read_sheets_ahead();
  for (LayerWidget* l : layers_)
    if (l->isHidden()) l->warm_up();
  pictures_.finish_reading();
  rehearse_first_morning();
  while (!rehearsal_.empty()) rehearse_next();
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
  if (model.view.revision != applied_view_) {
    applied_view_ = model.view.revision;
    apply_view(model.view);
  }
  quiet_close_ = handed_over_still();
  std::size_t changed = lowest_moving();
  for (std::size_t i = 0; i < greylamp::LAYER_COUNT; ++i) {
    const greylamp::Layer& l = model.layer(LayerId(i));
    LayerWidget* w = layers_[i];
    if (!w) {
      if (l.visible) {
        build_layer(LayerId(i));  // drawn as it is built
        changed = std::min(changed, i);
      }
      continue;
    }
    if (l.revision != drawn_revision_[i]) {
      draw(LayerId(i));
      changed = std::min(changed, i);
    }
  }
  mark_over_night();
  frame_layers(controller_.now_ms());
  refresh_beneath(std::min(changed, lowest_moving()));
  if (changed < greylamp::LAYER_COUNT) pictures_.let_go();
  keep_focus_on_top();
  settle_openings();
  follow_core_focus();
  if (speech_) speech_->follow(model.speech);
}

void MainWindow::mark_over_night() {
  // Only the lowest layer shown above the backdrop has the bare night beneath it.
  bool bare = true;
  for (std::size_t i = std::size_t(LayerId::Background) + 1; i < greylamp::LAYER_COUNT; ++i) {
    LayerWidget* w = layers_[i];
    if (!w || w->isHidden()) continue;
    w->set_over_night(bare);
    bare = false;
  }
}

std::size_t MainWindow::handed_over_still() const {
  // The layer about to close whose picture of the screen the layer opening over it at once
  // takes over: nothing else shows between them, and over the new one only layers that
  // paint a part of the window. Closed quietly, it leaves its frame for the new one to read.
  const greylamp::ScreenModel& model = controller_.screen();
  constexpr std::size_t NONE = greylamp::LAYER_COUNT;
  const auto built = [&](std::size_t i) { return layers_[i] != nullptr; };
  std::size_t opening = NONE;
  for (std::size_t i = greylamp::LAYER_COUNT; i-- > 0 && opening == NONE;) {
    if (!built(i) || !model.layer(LayerId(i)).visible) continue;
    if (!layers_[i]->isHidden() && !layers_[i]->mask().isEmpty()) continue;
    if (!layers_[i]->isHidden() || !layers_[i]->keeps_still()) return NONE;
    opening = i;
  }
  if (opening == NONE) return NONE;
  for (std::size_t i = opening; i-- > 0;) {
    if (!built(i)) continue;
    if (model.layer(LayerId(i)).visible) return NONE;
    if (!layers_[i]->isHidden()) return layers_[i]->holds_still() ? i : NONE;
  }
  return NONE;
}

void MainWindow::settle_openings() {
  // The topmost layer shown this frame over a picture of the screen takes that picture from
  // the frame itself. Over it only layers that paint a part of the window (the toast) may
  // show: that part is drawn from the widgets. Any other opening at once lies under it.
  // A layer with such a picture that closed this frame, just under the one that opens,
  // hands its picture over: only what changed beneath is taken from the frame.
  const greylamp::ScreenModel& model = controller_.screen();
  constexpr std::size_t NONE = greylamp::LAYER_COUNT;
  std::size_t opening = NONE, closing = NONE;
  for (std::size_t i = 0; i < greylamp::LAYER_COUNT; ++i) {
    if (!layers_[i]) continue;
    if (layers_[i]->opening_over_screen()) opening = i;
    if (layers_[i]->closing_quietly() && (opening == NONE || i < opening)) closing = i;
  }
  for (std::size_t i = 0; i < greylamp::LAYER_COUNT; ++i) {
    if (!layers_[i]) continue;
    if (i < opening && layers_[i]->opening_over_screen()) layers_[i]->settle_opening(false, {});
    if (i != closing && layers_[i]->closing_quietly()) layers_[i]->settle_closing();
  }
  const auto shown = [&](std::size_t i) {
    return layers_[i] && model.layer(LayerId(i)).visible && !layers_[i]->isHidden();
  };
  if (opening == NONE) {
    if (closing != NONE) layers_[closing]->settle_closing();
    return;
  }
  LayerWidget* top = layers_[opening];
  bool clear = true;
  QRegion over;
  for (std::size_t i = opening + 1; i < greylamp::LAYER_COUNT && clear; ++i) {
    if (!shown(i)) continue;
    if (layers_[i]->mask().isEmpty()) clear = false;
    else over += layers_[i]->mask().translated(layers_[i]->pos() - top->pos());
  }
  LayerWidget* replaced = nullptr;
  if (closing != NONE) {
    bool between = false;
    for (std::size_t i = closing + 1; i < opening; ++i) between = between || shown(i);
    replaced = clear && !between ? layers_[closing] : nullptr;
    // Else what it covered is painted before the frame is read.
    if (!replaced) layers_[closing]->settle_closing();
  }
  top->settle_opening(clear, over, replaced);
  if (replaced) replaced->settle_closing();
}

void MainWindow::finish_motion() {
  const std::int64_t now = controller_.now_ms();
  constexpr std::int64_t LONG_AFTER_MS = 60'000;  // longer than any motion of the view
  const std::size_t moving = lowest_moving();
  for (std::int64_t at : {now, now + LONG_AFTER_MS, now}) frame_layers(at);
  refresh_beneath(moving);
}

namespace {
void lay_out_now(QWidget* w) {
  if (QLayout* l = w->layout()) l->activate();
  for (QObject* o : w->children())
    if (auto* child = qobject_cast<QWidget*>(o); child && !child->isHidden()) lay_out_now(child);
}
}  // namespace

std::size_t MainWindow::lowest_moving() const {
  const greylamp::ScreenModel& model = controller_.screen();
  for (std::size_t i = 0; i < greylamp::LAYER_COUNT; ++i)
    if (layers_[i] && model.layer(LayerId(i)).visible && layers_[i]->in_motion()) return i;
  return greylamp::LAYER_COUNT;
}

void MainWindow::refresh_beneath(std::size_t changed) {
  // A layer that keeps a picture of the screen beneath it takes it again when a layer
  // under it was drawn anew or moves; one that a layer above covers whole keeps none.
  const greylamp::ScreenModel& model = controller_.screen();
  bool covered = false, drawn_again = false;
  for (std::size_t i = greylamp::LAYER_COUNT; i-- > 0;) {
    LayerWidget* w = layers_[i];
    if (!w || !model.layer(LayerId(i)).visible) continue;
    w->set_covered(covered);
    // A layer opening over a picture of the screen covers it as one that holds it does.
    const bool opaque = w->testAttribute(Qt::WA_OpaquePaintEvent) || w->opening_over_screen();
    const bool holds = opaque && i > 0;  // the background is opaque too
    if (!covered && holds && i >= changed) drawn_again = true;
    if (!covered && i > changed) w->beneath_changed();
    covered = covered || opaque;
  }
  if (!drawn_again) return;
  // The picture is drawn before the event loop would lay out what this frame changed: the
  // layers under it are laid out now, so that it shows them as the screen will.
  for (std::size_t i = 0; i < greylamp::LAYER_COUNT; ++i)
    if (layers_[i] && model.layer(LayerId(i)).visible) lay_out_now(layers_[i]);
}

void MainWindow::set_frame_timer(bool on) {
  if (on == frame_timer_.isActive()) return;
  if (on) {
    last_frame_usec_ = controller_.platform().monotonic_usec();
    frame_timer_.start(FRAME_MS);
  } else {
    frame_timer_.stop();
  }
}

void MainWindow::on_press(LayerId id, const greylamp::Button& button) {
  // Only the topmost layer that takes input can be pressed; the backdrops see to that for
  // the pointer, this for the keyboard.
  if (controller_.screen().top_input_layer() != id) return;
  controller_.press(button);
  after_input();
}

void MainWindow::after_input() { sync(); }

LayerWidget* MainWindow::top_input_widget() {
  const auto top = controller_.screen().top_input_layer();
  return top ? layer(*top) : nullptr;
}

void MainWindow::keep_focus_on_top() {
  // Keys must not reach a button that a newer layer covers.
  LayerWidget* top = top_input_widget();
  if (!top || !isActiveWindow()) return;
  QWidget* f = focusWidget();
  if (top != focused_top_ && focused_top_) {
    auto* left = qobject_cast<QPushButton*>(f);
    if (left && focused_top_->isAncestorOf(left)) left_focus_[std::size_t(focused_top_->layer_id())] = left;
  }
  // A layer that comes to the top, or shows a new window, holds the focus itself: the focus
  // Qt passes on from a hidden button would light a ring the player never reached for. With
  // the keyboard in use it goes to where the player left it, or to the layer's default.
  const bool new_top = top != focused_top_;
  const bool fresh = new_top || top->page() != focused_page_;
  focused_top_ = top;
  focused_page_ = top->page();
  const bool usable = f && top->isAncestorOf(f) && (f == top || (f->isVisible() && f->isEnabled()));
  if (!fresh && usable) return;
  QPushButton* target = nullptr;
  if (keyboard_) {
    // Back on a layer that was covered: where the player left it; else the layer's default.
    QPushButton* left = left_focus_[std::size_t(top->layer_id())];
    const bool left_usable = left && left->isVisible() && left->isEnabled() && top->isAncestorOf(left);
    target = new_top && left_usable ? left : top->default_button();
  }
  if (target) {
    target->setFocus(Qt::TabFocusReason);
    tell_core_focus(target);
  } else {
    top->setFocus(Qt::OtherFocusReason);
  }
}

bool MainWindow::focusNextPrevChild(bool) {
  // Tab is taken in the event filter; Qt calls this when the focused button goes away, and
  // the focus then rests on the layer until the window settles it.
  if (LayerWidget* top = top_input_widget()) top->setFocus(Qt::OtherFocusReason);
  return true;
}

void MainWindow::set_keyboard_mode(bool on) {
  keyboard_ = on;
  focused_top_ = nullptr;  // settle the focus afresh
  keep_focus_on_top();
}

QPushButton* MainWindow::focused_button() {
  LayerWidget* top = top_input_widget();
  auto* b = qobject_cast<QPushButton*>(focusWidget());
  if (!top || !b || !top->isAncestorOf(b) || !b->isVisible() || !b->isEnabled()) return nullptr;
  return b;
}

void MainWindow::focus_button(QPushButton* button) {
  keyboard_ = true;
  if (button) button->setFocus(Qt::TabFocusReason);
  tell_core_focus(button);
}

void MainWindow::step_focus(bool next) {
  LayerWidget* top = top_input_widget();
  if (!top) return;
  const QList<QPushButton*> chain = top->focus_chain();
  if (chain.isEmpty()) return;
  const qsizetype at = chain.indexOf(focused_button());
  qsizetype to;
  if (at < 0) to = next ? 0 : chain.size() - 1;
  else to = (at + (next ? 1 : chain.size() - 1)) % chain.size();
  focus_button(chain[to]);
}

void MainWindow::move_focus(int dx, int dy) {
  // The nearest button whose centre lies that way, a sideways step counting double; where
  // there is none (a column has no left or right) the arrow walks the chain like Tab.
  LayerWidget* top = top_input_widget();
  QPushButton* from = focused_button();
  if (!top) return;
  if (!from) {
    step_focus(dx + dy > 0);
    return;
  }
  const auto centre = [this](QWidget* w) { return QPointF(w->mapTo(root_, w->rect().center())); };
  const QPointF c = centre(from);
  QPushButton* best = nullptr;
  double best_score = std::numeric_limits<double>::max();
  for (QPushButton* b : top->focus_chain()) {
    if (b == from) continue;
    const QPointF d = centre(b) - c;
    const double along = d.x() * dx + d.y() * dy;
    const double across = std::abs(d.x() * dy) + std::abs(d.y() * dx);
    if (along <= 1.0) continue;
    const double score = along + 2.0 * across;
    if (score < best_score) {
      best_score = score;
      best = b;
    }
  }
  if (best) focus_button(best);
  else step_focus(dx + dy > 0);
}

void MainWindow::pick_choice(int n) {
  // The n-th choice that can be pressed, counted as the player sees them.
  if (controller_.screen().top_input_layer() != LayerId::Modal) return;
  int seen = 0;
  for (QPushButton* b : layer_as<ModalLayerWidget>(LayerId::Modal)->choices()) {
    if (!b->isVisible() || !b->isEnabled()) continue;
    if (++seen == n) {
      keyboard_ = true;
      b->click();
      return;
    }
  }
}

void MainWindow::scroll_page(int direction) {
  LayerWidget* top = top_input_widget();
  QAbstractScrollArea* area = top ? top->scroll_area() : nullptr;
  if (!area || !area->isVisible()) return;
  area->verticalScrollBar()->triggerAction(direction < 0 ? QAbstractSlider::SliderPageStepSub
                                                         : QAbstractSlider::SliderPageStepAdd);
}

bool MainWindow::handle_key(QKeyEvent* event) {
  const bool repeat = event->isAutoRepeat();
  const auto top = controller_.screen().top_input_layer();
  switch (event->key()) {
    case Qt::Key_F11:
      if (!repeat) toggle_fullscreen();
      return true;
    case Qt::Key_Escape:
      if (!repeat) {
        controller_.key(greylamp::Key::Escape);
        after_input();
      }
      return true;
    case Qt::Key_Back:
      controller_.back();
      after_input();
      return true;
    case Qt::Key_Tab: step_focus(true); return true;
    case Qt::Key_Backtab: step_focus(false); return true;
    case Qt::Key_Left: move_focus(-1, 0); return true;
    case Qt::Key_Right: move_focus(1, 0); return true;
    case Qt::Key_Up: move_focus(0, -1); return true;
    case Qt::Key_Down: move_focus(0, 1); return true;
    case Qt::Key_PageUp: scroll_page(-1); return true;
    case Qt::Key_PageDown: scroll_page(1); return true;
    case Qt::Key_V:
      if (!repeat) {
        controller_.key(greylamp::Key::V);  // reading aloud on or off
        after_input();
      }
      return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // A held key presses once, not at the keyboard's repeat rate.
      if (repeat) return true;
      if (QPushButton* b = focused_button()) {
        keyboard_ = true;
        b->click();
        return true;
      }
      // Nothing focused: the reader turns its page, the dialogue reads on.
      if (top == LayerId::StoryPages) {
        if (QPushButton* next = layer(LayerId::StoryPages)->default_button()) next->click();
        return true;
      }
      const greylamp::Key key = event->key() == Qt::Key_Space    ? greylamp::Key::Space
                                : event->key() == Qt::Key_Return ? greylamp::Key::Enter
                                                                 : greylamp::Key::KeypadEnter;
      controller_.key(key);
      after_input();
      return true;
    }
    default: break;
  }
  if (event->key() >= Qt::Key_1 && event->key() <= Qt::Key_9 && top == LayerId::Modal) {
    if (!repeat) pick_choice(event->key() - Qt::Key_0);
    return true;
  }
  return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Paint && !rest_scheduled_ && std::find(layers_.begin(), layers_.end(), watched) != layers_.end()) {
    // The window is on screen (a layer of it painted: not the night behind the menu, which
    // paints that itself): a few frames on, the layers it does not show yet.
    rest_scheduled_ = true;
    QTimer::singleShot(REST_AFTER_MS, this, [this] { build_rest(); });
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress)
    return QWidget::eventFilter(watched, event);
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || !(w == this || isAncestorOf(w))) return QWidget::eventFilter(watched, event);
  if (type == QEvent::MouseButtonPress) {
    // The pointer takes over: the ring goes, and the press goes on to what it hit.
    if (keyboard_) {
      keyboard_ = false;
      if (LayerWidget* top = top_input_widget()) top->setFocus(Qt::MouseFocusReason);
    }
    return false;
  }
  auto* key = static_cast<QKeyEvent*>(event);
  if (type == QEvent::KeyRelease) {
    // A button presses itself on the release of Space; here the press already did.
    return key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  }
  return handle_key(key);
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
  const bool on = !isFullScreen();
  set_fullscreen(on);
  // The settings follow the key, so that the settings screen and the next start agree.
  greylamp::Settings settings = controller_.settings();
  if (settings.fullscreen == on) return;
  settings.fullscreen = on;
  controller_.apply_settings(std::move(settings));
  after_input();
}

void MainWindow::set_fullscreen(bool on) {
  if (on == isFullScreen()) return;
  // Not shown yet: it opens so.
  if (isHidden()) setWindowState(windowState() ^ Qt::WindowFullScreen);
  else if (on) showFullScreen();
  else showNormal();
}

void MainWindow::apply_view(const greylamp::ViewSettings& view) {
  set_reduced_motion(view.reduced_motion);
  // A fade under way as the player turns motion down ends at once.
  if (view.reduced_motion) finish_motion();
  if (view.text_scale != text_scale()) {
    set_text_scale(view.text_scale);
    restyle_layers();
  }
  // A phone's window is the screen whatever the setting.
  if (!controller_.is_mobile()) set_fullscreen(view.fullscreen);
}

void MainWindow::restyle_layers() {
  // Refilled from the real model below: a rehearsal's sample must not come back after.
  end_rehearsal();
  const greylamp::ScreenModel& model = controller_.screen();
  for (LayerWidget* l : layers_) {
    if (!l) continue;
    // Each layer styles and places itself on a resize; its texts are set again by render.
    QResizeEvent same(l->size(), l->size());
    QCoreApplication::sendEvent(l, &same);
    l->render(model);
  }
  // Laid out at the new size of their words, the layers that fit parts to one another (the
  // picture to the log) fit them once more to the laid-out panels.
  for (int pass = 0; pass < 2; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (LayerWidget* l : layers_)
    if (l) l->render(model);
  refresh_beneath(0);
}

void MainWindow::remember_place(bool on) {
  if (on && !remember_place_)
    // The game's own quit leaves without closing the window.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { write_place(); });
  remember_place_ = on;
}

void MainWindow::place_moved() {
  if (remember_place_ && isVisible()) place_timer_.start();
}

void MainWindow::write_place() {
  place_timer_.stop();
  if (!remember_place_) return;
  // Full screen or maximised, the place to come back to is the one it had before.
  const QRect g = isFullScreen() || isMaximized() ? normalGeometry() : geometry();
  if (g.isEmpty()) return;
  const greylamp::WindowPlace place{g.x(), g.y(), g.width(), g.height()};
  greylamp::Settings settings = controller_.settings();
  if (settings.window == place) return;
  settings.window = place;
  controller_.apply_settings(std::move(settings));
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  place_moved();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  write_place();
  QWidget::closeEvent(event);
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
  for (LayerWidget* l : layers_)
    if (l) l->setGeometry(root_->rect());
  place_moved();
}

Gamepad* MainWindow::gamepad() {
  if (!pad_) pad_ = std::make_unique<Gamepad>([this](Gamepad::Input input) { pad_input(input); });
  return pad_.get();
}

void MainWindow::send_key(Qt::Key key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  handle_key(&event);
}

void MainWindow::pad_input(Gamepad::Input input) {
  using In = Gamepad::Input;
  const bool first = !keyboard_;
  switch (input) {
    case In::Up: move_focus(0, -1); break;
    case In::Down: move_focus(0, 1); break;
    case In::Left: move_focus(-1, 0); break;
    case In::Right: move_focus(1, 0); break;
    case In::A: send_key(Qt::Key_Return); break;
    case In::B: send_key(Qt::Key_Escape); break;
    case In::ScrollUp: scroll_page(-1); break;
    case In::ScrollDown: scroll_page(1); break;
    case In::Start:
      // Over the bare game screen it is the keyboard's Esc, the pause menu; elsewhere the core
      // says what it does.
      if (controller_.screen().top_input_layer() == LayerId::Game) send_key(Qt::Key_Escape);
      else controller_.pad(greylamp::PadButton::Start);
      break;
    case In::LB: controller_.pad(greylamp::PadButton::LB); break;
    case In::RB: controller_.pad(greylamp::PadButton::RB); break;
    case In::X: controller_.pad(greylamp::PadButton::X); break;
    case In::Y: controller_.pad(greylamp::PadButton::Y); break;
  }
  // The ring shows from the first pad input on, as it does once the keyboard is used.
  if (first && !keyboard_) set_keyboard_mode(true);
  after_input();
}

void MainWindow::set_speech_engine(SpeechEngineFactory factory) {
  speech_ = std::make_unique<Speech>(std::move(factory),
                                     [this](bool present) { controller_.set_speech_engine(present); });
}

void MainWindow::tell_core_focus(QPushButton* button) {
  LayerWidget* top = top_input_widget();
  if (!top || !button || !top->isAncestorOf(button)) return;
  const qsizetype at = top->focus_chain().indexOf(button);
  if (at < 0) return;
  const greylamp::FocusRing& ring = controller_.screen().focus;
  if (!(ring.shown && ring.layer == top->layer_id() && ring.index == std::size_t(at)))
    controller_.set_focus(top->layer_id(), std::size_t(at));
  core_focus_seen_ = controller_.screen().focus.revision;
}

void MainWindow::follow_core_focus() {
  // The core moved the ring itself (the driver, a key it handles): the focus goes there.
  const greylamp::FocusRing& ring = controller_.screen().focus;
  if (ring.revision == core_focus_seen_) return;
  core_focus_seen_ = ring.revision;
  LayerWidget* top = top_input_widget();
  if (!ring.shown || !ring.layer || !top || top->layer_id() != *ring.layer) return;
  const QList<QPushButton*> chain = top->focus_chain();
  if (ring.index >= std::size_t(chain.size())) return;
  keyboard_ = true;
  QPushButton* target = chain[qsizetype(ring.index)];
  if (focusWidget() != target) target->setFocus(Qt::TabFocusReason);
}

}  // namespace greylamp::ui
