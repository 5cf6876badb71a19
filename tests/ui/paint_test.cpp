// What the window draws by hand, as it reaches the screen: a button in each of its
// states, a paper card, the backdrop, and bold text. Runs offscreen.

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <QTest>

#include "accessible.h"
#include "backdrop_stains.h"
#include "markup_text.h"
#include "pictures.h"

#include "paper_button.h"
#include "paper_panel.h"
#include "style.h"
#include "textures.h"

using namespace greylamp::ui;

namespace {

int channel_gap(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The backdrop as Qt's own radial gradients paint it: the look the hand-made one keeps.
QImage backdrop_by_gradients(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(image.rect(), QColor(palette::night));
  const double w = size.width(), h = size.height();
  const struct {
    QPointF centre;
    double radius;
    QRgb ink;
  } stains[] = {{{w * 0.16, h * 0.2}, h * 0.62, palette::dark_red}, {{w * 0.86, h * 0.86}, h * 0.7, qRgb(0x6e, 0x6b, 0x3c)}};
  for (const auto& s : stains) {
    QRadialGradient g(s.centre, s.radius);
    g.setColorAt(0.0, with_alpha(s.ink, 0.14));
    g.setColorAt(0.78, with_alpha(s.ink, 0.14));
    g.setColorAt(1.0, with_alpha(s.ink, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(s.centre, s.radius, s.radius);
  }
  return image;
}

QRgb centre_of(QWidget& w) {
  const QImage shot = w.grab().toImage();
  return shot.pixel(shot.width() / 2, 2 + shot.height() / 8);
}

}  // namespace

class PaintTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void a_button_is_drawn_in_the_state_that_matters_most() {
    QWidget host;
    host.resize(400, 200);
    auto* b = new PaperButton(&host);
    b->setText(QStringLiteral("开始新游戏"));
    b->setFocusPolicy(Qt::TabFocus);
    ButtonLook chosen;
    chosen.chosen_when_disabled = true;
    style_button(b, ButtonKind::Plain, {40, 17}, 1.0);
    b->setGeometry(10, 10, 300, 48);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    host.activateWindow();

    struct Case {
      const char* name;
      bool enabled, focus, down, chosen;
      QRgb fill, border;
    };
    const QRgb plain_fill = palette::light, plain_border = qRgb(0xcf, 0xbc, 0x9f);
    const QRgb hover = qRgb(0xfb, 0xee, 0xd6);
    const Case cases[] = {
        {"at rest", true, false, false, false, plain_fill, plain_border},
        {"pressed", true, false, true, false, qRgb(0xea, 0xe5, 0xd8), plain_border},
        {"focused outranks pressed", true, true, true, false, hover, palette::gold},
        {"disabled outranks focus", false, true, false, false, qRgb(0xe8, 0xdd, 0xc9), qRgb(0xc4, 0xb4, 0x9c)},
        {"a chosen tab reads as chosen", false, false, false, true, palette::dark_red, palette::dark_red},
    };
    for (const Case& c : cases) {
      ButtonLook look = b->look();
      look.chosen_when_disabled = c.chosen;
      b->set_look(look);
      b->setEnabled(c.enabled);
      if (c.focus) b->setFocus(Qt::TabFocusReason);
      else host.setFocus();
      b->setDown(c.down);
      const PaperButton::Paint now = b->paint_now();
      QVERIFY2(now.fill == c.fill, c.name);
      QVERIFY2(now.border == c.border, c.name);
      QVERIFY2(now.dashed == (!c.enabled && !c.chosen), c.name);
      // And it is what reaches the screen, not only what the button says.
      const QColor seen = QColor::fromRgb(centre_of(*b));
      QVERIFY2(std::abs(seen.red() - qRed(c.fill)) + std::abs(seen.green() - qGreen(c.fill)) +
                       std::abs(seen.blue() - qBlue(c.fill)) < 12,
               c.name);
      b->setDown(false);
    }

    // Under the pointer, at rest otherwise: the hover fill, back again once it leaves.
    b->setEnabled(true);
    host.setFocus();
    QTest::mouseMove(b, b->rect().center());
    QTRY_VERIFY(b->underMouse());
    QCOMPARE(b->paint_now().fill, hover);
    QTest::mouseMove(&host, QPoint(380, 180));
    QTRY_VERIFY(!b->underMouse());
    QCOMPARE(b->paint_now().fill, plain_fill);
  }

  void a_box_painted_from_its_kept_picture_is_the_box_drawn_there() {
    // A button's look, a dashed one, a translucent card's; a size twice, so the second comes
    // from the picture kept; taller than one copy's rows; a screen of two pixels to a point.
    const struct {
      QSize size;
      BoxLook look;
      qreal dpr;
    } cases[] = {
        {{245, 38}, {palette::paper | 0xff000000u, palette::dark_red | 0xff000000u, 2, 8}, 1.0},
        {{245, 38}, {palette::paper | 0xff000000u, palette::dark_red | 0xff000000u, 2, 8}, 1.0},
        {{162, 63}, {qRgb(0xe8, 0xdf, 0xcc), qRgb(0xb8, 0xa8, 0x90), 2, 10, true}, 1.0},
        {{117, 135}, {with_alpha(palette::light, 0.92).rgba(), with_alpha(palette::dark_red, 0.22).rgba(), 1, 15}, 1.0},
        {{117, 135}, {with_alpha(palette::light, 0.92).rgba(), with_alpha(palette::dark_red, 0.22).rgba(), 1, 15}, 2.0},
    };
    for (const auto& c : cases) {
      const QSize device = c.size * c.dpr;
      const auto on_night = [&](auto draw) {
        QImage image(device, QImage::Format_RGB32);
        image.setDevicePixelRatio(c.dpr);
        image.fill(QColor(palette::night));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        return image;
      };
      const QImage kept = on_night([&](QPainter& p) { paint_box(p, c.size, c.dpr, c.look); });
      const QImage there = on_night([&](QPainter& p) {
        const double half = c.look.edge_width / 2;
        QPen pen(QColor::fromRgba(c.look.edge), c.look.edge_width);
        if (c.look.dashed) pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.setBrush(QColor::fromRgba(c.look.fill));
        p.drawRoundedRect(QRectF(QPointF(), QSizeF(c.size)).adjusted(half, half, -half, -half), c.look.radius,
                          c.look.radius);
      });
      int worst = 0;
      for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x) worst = std::max(worst, channel_gap(kept.pixel(x, y), there.pixel(x, y)));
      // Laid on a clear picture first, the edges' shades round a level apart at most.
      QVERIFY2(worst <= 2, qPrintable(QStringLiteral("%1x%2 at %3: off by %4")
                                          .arg(c.size.width()).arg(c.size.height()).arg(c.dpr).arg(worst)));
      QCOMPARE(QColor(kept.pixel(device.width() / 2, device.height() / 2)),
               QColor(there.pixel(device.width() / 2, device.height() / 2)));
    }
  }

  void a_card_drawn_from_its_rim_and_paper_is_the_card_drawn_whole() {
    // Taller than a grain tile down its sides and not; wider and narrower; odd sizes, so the
    // right side's fibres fall anywhere in the tile; a window's several scales.
    const struct {
      QSize window, card;
    } cases[] = {{{1280, 720}, {420, 260}}, {{1280, 720}, {863, 517}}, {{1920, 1080}, {1201, 771}},
                 {{960, 540}, {301, 199}}, {{2400, 1080}, {97, 655}}};
    for (const auto& c : cases) {
      QWidget host;
      host.resize(c.window);
      set_fill(&host, QColor(palette::night));
      auto* card = new PaperPanel(palette::paper, &host);
      card->setGeometry(33, 21, c.card.width(), c.card.height());
      host.show();
      QVERIFY(QTest::qWaitForWindowExposed(&host));
      const QImage first = host.grab().toImage();  // the paint that makes its rim
      const QImage again = host.grab().toImage();
      QImage whole(c.window, QImage::Format_RGB32);
      whole.fill(QColor(palette::night));
      {
        QPainter p(&whole);
        p.drawImage(33, 21, whole_card(palette::paper, c.card, scale_for(c.window)));
      }
      const QString name = QStringLiteral("%1x%2 card in %3x%4: ")
                               .arg(c.card.width()).arg(c.card.height()).arg(c.window.width()).arg(c.window.height());
      int worst = 0;
      for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
          worst = std::max({worst, channel_gap(first.pixel(x, y), whole.pixel(x, y)),
                            channel_gap(again.pixel(x, y), whole.pixel(x, y))});
      // Its sides are drawn across and turned back: the painter may round their antialiased
      // edges a level apart.
      QVERIFY2(worst <= 1, qPrintable(name + QStringLiteral("off by %1").arg(worst)));
      // And it is a card: paper inside, night outside.
      QCOMPARE(QColor(first.pixel(5, 5)), QColor(palette::night));
      const QColor inside(first.pixel(33 + c.card.width() / 2, 21 + c.card.height() / 2));
      QVERIFY(std::abs(inside.red() - qRed(palette::paper)) < 16 && std::abs(inside.blue() - qBlue(palette::paper)) < 16);
    }
  }

  void marked_up_lines_are_drawn_as_a_rich_text_label_draws_them() {
    // The menu's kind of text, and what else the tags do: a bold word, a centred line, a
    // blank line, a size of its own; at a width where the long line wraps and where not.
    const std::string markup =
        "高薪日结，当天发钱。\n[b]包吃[/b]包住，床位已经铺好。\n\n[center]来去自由[/center]\n"
        "[font_size=20]急缺人手[/font_size]\n[color=#9d3e43]——整张招工启事里，只有最后四个字是真的：厂里确实缺人。[/color]";
    for (const int width : {456, 231}) {
      QLabel label;
      label.setTextFormat(Qt::RichText);
      label.setWordWrap(true);
      label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
      MarkupText text(nullptr);
      for (QWidget* w : {static_cast<QWidget*>(&label), static_cast<QWidget*>(&text)}) {
        w->setFont(serif_font(15));
        set_text_colour(w, QColor(palette::ink));
      }
      label.setText(markup_to_html(markup, 1.0, 150));
      text.set_markup(markup, 1.0, 150);
      const int h = label.heightForWidth(width);
      QCOMPARE(text.heightForWidth(width), h);
      const auto drawn = [&](QWidget& w) {
        w.resize(width, h);
        QImage image(width, h, QImage::Format_RGB32);
        image.fill(QColor(palette::paper));
        w.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
      };
      const QImage want = drawn(label), got = drawn(text);
      int worst = 0, inked = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < width; ++x) {
          worst = std::max(worst, channel_gap(got.pixel(x, y), want.pixel(x, y)));
          inked += got.pixel(x, y) != QColor(palette::paper).rgb();
        }
      QVERIFY2(worst == 0, qPrintable(QStringLiteral("at %1: off by %2").arg(width).arg(worst)));
      QVERIFY(inked > 1000);  // not two blanks alike
    }
    // Read out as a label is, its lines as one.
    MarkupText text(nullptr);
    text.set_markup("第一行\n[color=#9d3e43]第二行[/color]", 1.0, 150);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&text);
    QCOMPARE(reader->role(), QAccessible::StaticText);
    QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("第一行，第二行"));
  }

  void the_backdrop_is_its_two_stains_and_any_part_is_as_in_the_whole() {
    // Wide, even, and narrow enough for the stains to meet; a part that starts and ends
    // inside them, and one off the window's edge.
    for (const QSize size : {QSize(1280, 720), QSize(2400, 1080), QSize(960, 720), QSize(333, 517)}) {
      const QImage whole = backdrop_area(size, QRect(QPoint(0, 0), size));
      QCOMPARE(whole.size(), size);
      const QImage painted = backdrop_by_gradients(size);
      int worst = 0;
      for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) worst = std::max(worst, channel_gap(whole.pixel(x, y), painted.pixel(x, y)));
      QVERIFY2(worst <= 2, qPrintable(QStringLiteral("%1x%2: off by %3").arg(size.width()).arg(size.height()).arg(worst)));
      // The stains show: the red one's middle is not the bare night.
      QVERIFY(channel_gap(whole.pixel(int(size.width() * 0.16), int(size.height() * 0.2)), palette::night) >= 4);

      const QRect part(size.width() / 3 + 7, size.height() / 5 + 3, size.width() / 2, size.height() / 2);
      const QImage piece = backdrop_area(size, part);
      QCOMPARE(piece, whole.copy(part));
      const QRect over(size.width() - 40, size.height() - 30, 100, 100);
      QCOMPARE(backdrop_area(size, over), whole.copy(over.intersected(whole.rect())));

      // Seen through a layer's dimming, as the painter lays that dimming over it.
      const QRgb veil = qRgba(0x15, 0x15, 0x1d, 222);
      QImage dimmed = whole;
      QPainter(&dimmed).fillRect(dimmed.rect(), QColor::fromRgba(veil));
      const QImage through = backdrop_area(size, QRect(QPoint(0, 0), size), veil);
      int dim_worst = 0;
      for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) dim_worst = std::max(dim_worst, channel_gap(through.pixel(x, y), dimmed.pixel(x, y)));
      QVERIFY2(dim_worst <= 1, qPrintable(QStringLiteral("dimmed, off by %1").arg(dim_worst)));
      QCOMPARE(backdrop_area(size, part, veil), through.copy(part));
    }
  }

  void the_kept_shadow_is_the_shadow_a_painter_draws() {
    // One of them made on the thread the window starts before its first paint.
    make_textures_ahead(1.5);
    for (double scale : {0.75, 1.0, 1.5, 2.0}) {
      const ShadowTemplate& t = shadow_template(scale);
      QImage painted(t.image.size(), QImage::Format_ARGB32_Premultiplied);
      painted.fill(Qt::transparent);
      {
        QPainter p(&painted);
        paint_shadow_rings(p, QRectF(t.margin_left, t.margin_top, t.panel_w, t.panel_h), px(PANEL_RADIUS, scale),
                           px(26, scale));
      }
      int worst = 0, darkest = 0;
      for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
          const QRgb a = t.image.pixel(x, y), b = painted.pixel(x, y);
          worst = std::max({worst, channel_gap(a, b), std::abs(qAlpha(a) - qAlpha(b))});
          darkest = std::max(darkest, qAlpha(a));
        }
      // The painter rounds each of the fourteen rings to eight bits as it lays it on.
      QVERIFY2(worst <= 4, qPrintable(QStringLiteral("at %1: off by %2").arg(scale).arg(worst)));
      // A shadow, not nothing: darkest under the panel, clear at the template's corner.
      QVERIFY(darkest >= 40);
      QCOMPARE(qAlpha(t.image.pixel(0, 0)), 0);
    }
  }

  void a_long_panel_takes_its_shadow_sides_from_the_template_line_by_line() {
    // Each side is the template's middle line repeated, strip after strip, to any length.
    for (double scale : {0.6, 1.0, 1.5})
      for (QRect panel : {QRect(40, 30, 1801, 479), QRect(50, 40, 133, 997)}) {
        const ShadowTemplate& t = shadow_template(scale);
        QImage drawn(panel.right() + 120, panel.bottom() + 120, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
          QPainter p(&drawn);
          paint_panel_shadow(p, panel, scale);
        }
        const int mid_x = t.margin_left + t.panel_w / 2, mid_y = t.margin_top + t.panel_h / 2;
        // Down the left side and along the top, halfway: the template's middle line there.
        const int y = panel.center().y(), x = panel.center().x();
        for (int i = 0; i < t.margin_left; ++i)
          QCOMPARE(drawn.pixel(panel.left() - t.margin_left + i, y), t.image.pixel(i, mid_y));
        for (int j = 0; j < t.margin_top; ++j)
          QCOMPARE(drawn.pixel(x, panel.top() - t.margin_top + j), t.image.pixel(mid_x, j));
        // The far ends of the sides meet the corners as the template has them.
        QCOMPARE(drawn.pixel(panel.right() + t.margin_left, panel.bottom() + t.margin_bottom),
                 t.image.pixel(t.image.width() - 1, t.image.height() - 1));
        QCOMPARE(drawn.pixel(panel.right() + 1, panel.bottom() - t.corner_bottom),
                 t.image.pixel(t.margin_left + t.panel_w, t.margin_top + t.panel_h - t.corner_bottom));
      }
  }

  void a_sheet_read_ahead_is_kept_and_a_cache_that_goes_first_takes_nothing() {
    QTemporaryDir dir;
    QImage sheet(1100, 1000, QImage::Format_RGB32);
    for (int y = 0; y < sheet.height(); ++y)
      for (int x = 0; x < sheet.width(); ++x) sheet.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
    QVERIFY(sheet.save(dir.filePath(QStringLiteral("sheet.png"))));
    QVERIFY(sheet.save(dir.filePath(QStringLiteral("other.png"))));
    // A sheet read ahead is kept however small, and one with transparency keeps it.
    QImage small(96, 64, QImage::Format_ARGB32);
    small.fill(qRgba(200, 40, 40, 90));
    QVERIFY(small.save(dir.filePath(QStringLiteral("small.png"))));
    const AssetResolver resolve = [&dir](const std::string& file) { return dir.filePath(QString::fromStdString(file)); };
    {
      PictureCache cache(resolve);
      cache.read_ahead({"sheet.png", "absent.png", "small.png"});
      QVERIFY(QTest::qWaitFor([&cache] { return cache.done_reading(); }));
      // Read already: the files are not needed again.
      QVERIFY(QFile::remove(dir.filePath(QStringLiteral("sheet.png"))));
      QVERIFY(QFile::remove(dir.filePath(QStringLiteral("small.png"))));
      const QPixmap kept = cache.picture("sheet.png"), kept_small = cache.picture("small.png");
      QCOMPARE(kept.size(), QSize(1100, 1000));
      QCOMPARE(kept.toImage().pixel(5, 5), sheet.pixel(5, 5));
      cache.let_go();  // the sheets stay
      QCOMPARE(cache.picture("sheet.png").cacheKey(), kept.cacheKey());
      QCOMPARE(cache.picture("small.png").cacheKey(), kept_small.cacheKey());
      QCOMPARE(qAlpha(kept_small.toImage().pixel(3, 3)), 90);
      // Kept packed, a region is cut to the screen's kind of picture, every pixel as it was.
      const QImage cut = cache.region({"sheet.png", 300, 200, 257, 131}).toImage();
      QCOMPARE(cut.size(), QSize(257, 131));
      QVERIFY(cut.format() != QImage::Format_RGB888);
      QCOMPARE(cut.convertToFormat(QImage::Format_RGB32), sheet.copy(300, 200, 257, 131));
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("picture absent.png is missing")));
      QVERIFY(cache.picture("absent.png").isNull());
    }
    // Gone while reading: it waits for the reader and hands nothing to what is gone.
    for (int i = 0; i < 3; ++i) {
      PictureCache cache(resolve);
      cache.read_ahead({"other.png"});
    }
    QCoreApplication::processEvents();
  }

  void a_picture_scaled_ahead_is_the_picture_scaled_on_the_spot() {
    QImage source(540, 550, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y)
      for (int x = 0; x < source.width(); ++x) source.setPixel(x, y, qRgba(x % 256, y % 256, (x * y) % 256, 255));
    const QPixmap picture = QPixmap::fromImage(source);
    const auto darker = [](const QImage& im) {
      QImage out = im.convertToFormat(QImage::Format_ARGB32_Premultiplied);
      out.invertPixels();
      return out;
    };
    const QImage want = cover_scaled(picture, QSize(270, 275), 1.0).toImage();
    const QImage turned = cover_scaled(QPixmap::fromImage(darker(source)), QSize(270, 275), 1.0).toImage();
    {
      CoverScaler ahead;
      ahead.ask(picture, QSize(270, 275), 1.0);
      ahead.ask(picture, QSize(270, 275), 1.0);  // once is enough
      QCOMPARE(ahead.take(picture, QSize(270, 275), 1.0).toImage(), want);
      // Kept for that size; another size, or the picture turned, is made anew.
      QCOMPARE(ahead.take(picture, QSize(270, 275), 1.0).toImage(), want);
      QCOMPARE(ahead.take(picture, QSize(100, 60), 1.0).size(), QSize(100, 60));
      ahead.ask(picture, QSize(270, 275), 1.0, 1, darker);
      QCOMPARE(ahead.take(picture, QSize(270, 275), 1.0, 1, darker).toImage(), turned);
    }
    {
      // Asked for one size and shown at another: the other, at once.
      CoverScaler ahead;
      ahead.ask(picture, QSize(640, 480), 1.0);
      QCOMPARE(ahead.take(picture, QSize(270, 275), 1.0).toImage(), want);
      QVERIFY(ahead.take(QPixmap(), QSize(270, 275), 1.0).isNull());
    }
  }

  void bold_text_is_bold_at_every_size() {
    // As the game sets it: every widget inherits the interface's regular serif.
    const QFont before = QApplication::font();
    QApplication::setFont(serif_font(16));
    auto ink = [](const QFont& font, bool wrap) {
      QLabel label(QStringLiteral("灰灯夜行"));
      label.setWordWrap(wrap);  // headings wrap; a wrapped label lays its text out apart
      label.setFont(font);
      label.setAttribute(Qt::WA_TranslucentBackground, false);
      label.adjustSize();
      const QImage shot = label.grab().toImage();
      long dark = 0;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 128;
      return dark;
    };
    // Below Qt's cached-glyph size the regular face is emboldened; above it the bold face.
    for (bool wrap : {false, true})
      for (int size : {19, 42, 63, 64, 81, 96, 162}) {
        const long regular = ink(serif_font(size), wrap), bold = ink(serif_font(size, true), wrap);
        QVERIFY2(bold > regular * 1.15, qPrintable(QStringLiteral("%1 px%2: %3 against %4")
                                                       .arg(size).arg(wrap ? " wrapped" : "").arg(bold).arg(regular)));
      }
    QApplication::setFont(before);
  }
};

QTEST_MAIN(PaintTest)
#include "paint_test.moc"
