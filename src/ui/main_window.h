#pragma once
// The game's window: one root covering the window with a widget per layer of the screen
// model, stacked in the model's order. A frame timer ticks the controller; after every
// frame and every input the layers whose revision moved are drawn again.

#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>

#include "game_controller.h"
#include "layer_widget.h"
#include "pictures.h"

namespace greylamp::ui {

class MainWindow : public QWidget {
 public:
  // Pictures are looked up through `assets`; without one, in the folder the real platform
  // would use.
  explicit MainWindow(greylamp::GameController& controller, AssetResolver assets = {},
                      QWidget* parent = nullptr);

  // One frame: the controller's tick, then a redraw of what changed.
  void frame();
  // Redraws the layers whose revision moved since they were last drawn.
  void sync();

  LayerWidget* layer(greylamp::LayerId id) const { return layers_[std::size_t(id)]; }
  template <class T>
  T* layer_as(greylamp::LayerId id) const {
    return static_cast<T*>(layer(id));
  }
  QWidget* root() const { return root_; }

  // Clicks the button with this label on the topmost layer that takes input, as the
  // player would. For screenshots of a given screen; false when there is no such button.
  bool click_label(const QString& label);
  void toggle_fullscreen();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void on_press(greylamp::LayerId id, const greylamp::Button& button);
  void after_input();
  LayerWidget* top_input_widget() const;
  void keep_focus_on_top();

  greylamp::GameController& controller_;
  PictureCache pictures_;
  QWidget* root_;
  std::array<LayerWidget*, greylamp::LAYER_COUNT> layers_{};
  std::array<std::uint64_t, greylamp::LAYER_COUNT> drawn_revision_{};
  std::array<bool, greylamp::LAYER_COUNT> drawn_once_{};
  QTimer frame_timer_;
  std::int64_t last_frame_usec_ = -1;
  LayerWidget* focused_top_ = nullptr;  // the layer the focus was last settled on
  bool suspended_ = false;
};

}  // namespace greylamp::ui
