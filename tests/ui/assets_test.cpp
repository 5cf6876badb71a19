// Every picture the game's tables name exists in the built asset folder at its size, so an
// item, place or ending added without its picture fails here.
#include <QImageReader>
#include <QtTest>

#include "actions/locations.h"
#include "companions/companions.h"
#include "core/items.h"
#include "fake_platform.h"
#include "game_controller.h"
#include "meta/endings.h"

using namespace greylamp;

namespace {

// Size as the reader reports it, with no pixels decoded here. A missing or unreadable file gives
// the invalid QSize(-1, -1), so an exact comparison fails on it too.
QSize picture_size(const std::string& path) {
  QImageReader reader(QString::fromUtf8(GREYLAMP_ASSET_DIR) + "/" + QString::fromStdString(path));
  return reader.size();
}

}  // namespace

class AssetsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void portraits() {
    for (const auto& c : COMPANIONS) {
      const QSize size = picture_size(std::string(c.portrait));
      QCOMPARE(size, QSize(540, 550));  // twice the 270 × 275 frame
      // Alpha is only known from the decoded image, hence a second reader; a failed read gives a
      // null image, which has no alpha channel.
      QImageReader reader(QString::fromUtf8(GREYLAMP_ASSET_DIR) + "/" + QString::fromUtf8(c.portrait.data(), int(c.portrait.size())));
      QVERIFY2(reader.read().hasAlphaChannel(), c.portrait.data());
    }
  }

  void locations_fit_their_atlas_cells() {
    const QSize atlas = picture_size("environments/location_atlas.png");
    QCOMPARE(atlas, QSize(4 * ATLAS_CELL, 2 * ATLAS_CELL));
    for (const auto& l : locations()) {
      // Cells run row by row, four across: index 5 lands in column 1, row 1, while index 8 would
      // start row 2, below the atlas.
      const int x = ATLAS_CELL * (l.scene_index % 4), y = ATLAS_CELL * (l.scene_index / 4);
      QVERIFY(x + ATLAS_CELL <= atlas.width() && y + ATLAS_CELL <= atlas.height());
    }
  }

  void every_item_has_its_icon() {
    FakePlatform platform;
    GameController game(platform);
    for (const auto& item : item_data()) {
      const PictureRegion icon = greylamp::item_icon(item);
      const QSize size = picture_size(icon.file);
      QVERIFY2(size.isValid(), icon.file.c_str());
      // The region may touch the file's far edges but not pass them.
      QVERIFY2(icon.x + icon.w <= size.width() && icon.y + icon.h <= size.height(), icon.file.c_str());
      QVERIFY2(size.width() == size.height() && size.width() >= 128, icon.file.c_str());
    }
  }

  void every_ending_has_its_picture() {
    // The first mismatch leaves the slot, so later endings go unchecked until it passes.
    for (const auto& e : ALL_ENDINGS)
      QCOMPARE(picture_size("endings/" + std::string(e.picture)), QSize(960, 640));
  }
};

// Reading images needs no window, so a core application is enough.
QTEST_GUILESS_MAIN(AssetsTest)
#include "assets_test.moc"
