#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "platform/ui/Form.h"
#include "platform/ui/Paragraph.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Windows.h"
#include "settings/SettingsView.h"
#include "setup/SetupModel.h"
#include "setup/SetupView.h"
#include "support/StandinTest.h"

namespace {

using namespace platform::standin;

// Texts from outside the program, at their worst.
struct Hostile {
    // Only used in the failure trace, to tell which row of the table was running.
    const char* what;
    const char* device;                  // the product name a mouse reports
    // Entry i is launched under the identifier ScrollTap::knownConflicts[i], so a row must not
    // hold more names than that list has entries.
    std::vector<const char*> utilities;  // names of running conflicting utilities
    const char* bundlePath;
};

const Hostile cases[] = {
    {"long Latin texts",
     "Contoso Ergonomic Wireless Precision Mouse with Extra Buttons",
     {"Example Scroll Utility Professional", "Another Wheel Utility Deluxe",
      "Third Helper Preview"},
     "/Users/tester/Downloads/Flipwright-2024-11-03-build-7f3a9c1e2b4d6f8a0c2e4a6b8d0f2a4c6e8"
     "a0b2c4d6e8f0a2b4c6d8e0f2a4b6c8d0.app"},
    {"right-to-left",
     "\u05e2\u05db\u05d1\u05e8 \u05d0\u05dc\u05d7\u05d5\u05d8\u05d9 \u05e2\u05dd \u05d2\u05dc"
     "\u05d2\u05dc\u05ea \u05d2\u05dc\u05d9\u05dc\u05d4 \u05de\u05d3\u05d5\u05d9\u05e7\u05ea "
     "\u05d5\u05e9\u05e7\u05d8\u05d4 \u05de\u05d0\u05d5\u05d3 \u05dc\u05e2\u05d1\u05d5\u05d3"
     "\u05d4 \u05d1\u05dc\u05d9\u05dc\u05d4",
     {"\u0623\u062f\u0627\u0629 \u062a\u0645\u0631\u064a\u0631 \u0623\u062e\u0631\u0649",
      "\u05db\u05dc\u05d9 \u05d2\u05dc\u05d9\u05dc\u05d4 \u05e0\u05d5\u05e1\u05e3",
      "Other Scroller"},
     "/Users/tester/\u05d4\u05d5\u05e8\u05d3\u05d5\u05ea/\u0627\u0644\u062a\u0646\u0632\u064a"
     "\u0644\u0627\u062a/Flipwright.app"},
    {"emoji",
     "\U0001F5B1\uFE0F Maus \U0001F42D mit R\u00e4dchen \U0001F3A1\U0001F3A1\U0001F3A1\U0001F3A1"
     "\U0001F3A1\U0001F3A1\U0001F3A1\U0001F3A1\U0001F3A1\U0001F3A1\U0001F3A1\U0001F3A1\U0001F3A1",
     {"\U0001F504 Scroller \U0001F504\U0001F504\U0001F504",
      "\U0001F42D\U0001F42D\U0001F42D "
      "Mouse Helper",
      "\U0001F9F0 Toolbox"},
     "/Users/tester/Downloads/\U0001F4E6\U0001F4E6\U0001F4E6\U0001F4E6\U0001F4E6\U0001F4E6"
     "\U0001F4E6\U0001F4E6\U0001F4E6\U0001F4E6\U0001F4E6/Flipwright\U0001F680\U0001F680\U0001F680"
     "\U0001F680\U0001F680\U0001F680\U0001F680\U0001F680.app"},
};

// Every control and text of `view` lies inside `bounds` (in the view's coordinates), and every
// text is either shown whole or visibly cut with an ellipsis.
void expectContained(QWidget* view, const QRect& bounds) {
    // findChildren searches the whole tree, so labels nested deep in rows and cards are measured
    // too.
    for (QWidget* w : view->findChildren<QWidget*>()) {
        const bool control = dynamic_cast<QAbstractButton*>(w) ||
                             dynamic_cast<platform::ui::SegmentedControl*>(w) ||
                             dynamic_cast<QLabel*>(w);
        // Visibility is asked relative to the view, so parts hidden inside it, such as a warning
        // that does not apply, are not measured.
        if (!control || !w->isVisibleTo(view)) continue;
        // A widget's own position is relative to its parent; mapping its origin to the view makes
        // nested widgets comparable with the bounds.
        const QRect r(w->mapTo(view, QPoint(0, 0)), w->size());
        const QString name =
            w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
        EXPECT_TRUE(bounds.contains(r)) << name.toStdString() << " at (" << r.x() << ", " << r.y()
                                        << ") " << r.width() << "x" << r.height();
        auto* label = dynamic_cast<QLabel*>(w);
        // From here on only labels with text matter; buttons and segmented controls are checked
        // for position alone.
        if (!label || label->text().isEmpty()) continue;
        const std::string text = label->text().toStdString();
        const int width = label->contentsRect().width();
        if (auto* p = dynamic_cast<platform::ui::Paragraph*>(label)) {
            // The height needed at the present width must not exceed the height the layout gave,
            // or the lower lines would be clipped.
            EXPECT_LE(p->heightForWidth(p->width()), p->height()) << "lines cut off: " << text;
            const QStringList lines = p->lines(width);
            // One pixel of slack for each line's measured advance.
            for (const QString& line : lines)
                EXPECT_LE(p->fontMetrics().horizontalAdvance(line), width + 1) << text;
            // Wrapping can drop the space at a line break, so spaces are removed on both sides
            // before comparing. "Mouse Helper" broken after "Mouse" joins to "MouseHelper", which
            // equals the full text without its space and does not count as cut.
            QString shown = lines.join(QString());
            shown.remove(' ');
            QString whole = p->text();
            whole.remove(' ');
            if (shown != whole) {
                // A shortened text has to say so in three ways: the elided flag, an ellipsis
                // ending the last line, and a tooltip that still holds the full text.
                EXPECT_TRUE(p->isElided()) << "cut without an ellipsis: " << text;
                EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << text;
                EXPECT_EQ(p->toolTip(), p->text());
            }
        } else if (label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << text;
        } else {
            // A label that does not wrap has one line to fit, so its whole advance is held against
            // the contents width.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), width) << text;
        }
    }
}

// Each case on a platform and shared objects of its own, in the light and the dark palette.
class Fresh : public StandinTest {
  public:
    explicit Fresh(bool dark) {
        // The palette belongs to the application, not to this object, so it is set before the test
        // makes any window and put back by the destructor.
        QApplication::setPalette(dark ? platform::ui::darkPalette() : platform::ui::lightPalette());
    }
    ~Fresh() override { QApplication::setPalette(QPalette()); }
    // The test base class leaves TestBody abstract; an empty one lets Fresh be created as a plain
    // local object inside a loop.
    void TestBody() override {}
    using StandinTest::p;
};

TEST(HostileText, NoTextWidensAWindowOrIsCutWithoutAnEllipsis) {
    for (const Hostile& c : cases) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (dark ? ", dark" : ", light"));
            // Declared inside the loop, so it is destroyed, and the palette reset, before the next
            // combination starts.
            Fresh f(dark);
            platform::standin::StandinPlatform& fresh = f.p;

            // Settings: the device's name in the live row, the utilities in the conflict title.
            const std::string product = c.device;
            addToRegistry(fresh.registry, usbMouse, product);
            // With access granted, the conflict is the only warning left, which the check for a
            // hidden scroller below relies on.
            fresh.accessibility.trusted = true;
            for (std::size_t i = 0; i < c.utilities.size(); ++i) {
                fresh.workspace.launch(std::string(ScrollTap::knownConflicts[i]),
                                       std::string(c.utilities[i]));
            }
            // Called for its effect, once the mouse, the permission and the utilities are in place
            // and before the scroll event is posted.
            ScrollTap::shared();
            platform::Event e = scrollEvent(usbMouse, 1, 0);
            fresh.eventTap.post(platform::EventType::scrollWheel, e);
            {
                // This scope ends the settings view before the setup view is built.
                SettingsView settings;
                settings.show();
                // Timers run first because they may change texts; the layout is settled afterwards
                // so that the measurements see the final geometry.
                fresh.time.runDue();
                platform::ui::settleLayout();
                // Stops the test if the name never reached the live row, since the checks below
                // would then pass without having measured it.
                ASSERT_EQ(settings.description().live.deviceName, product);
                EXPECT_EQ(settings.size(), QSize(520, 640));
                // One warning: everything fits, with no scroller.
                auto* form = settings.findChild<platform::ui::Form*>();
                EXPECT_FALSE(form->overlayScrollBar()->isVisible());
                expectContained(&settings, settings.rect());
            }

            // Setup: the bundle path in the move card's error line.
            fresh.bundle.path = c.bundlePath;
            std::shared_ptr<SetupModel> model = SetupModel::create(Step::move);
            SetupView setup(
                model, [] {}, [] {});
            setup.show();
            // Taken before the move is tried, so the comparison below shows whether the error text
            // widened the window. Height is not compared.
            const int width = setup.width();
            model->moveToApplications();
            fresh.time.runDue();
            platform::ui::settleLayout();
            // The move has to fail here: without an error there is no line showing the bundle path
            // to measure.
            ASSERT_TRUE(model->error());
            EXPECT_EQ(setup.width(), width);
            expectContained(&setup, setup.rect());
        }
    }
}

// An English sentence that opens with a right-to-left name still reads, and is aligned, left to
// right: its first line starts at the left margin.
TEST(HostileText, ASentenceOpeningWithARightToLeftNameStaysLeftAligned) {
    platform::ui::Paragraph title(
        "\u05db\u05dc\u05d9 \u05d2\u05dc\u05d9\u05dc\u05d4 is also running",
        platform::ui::TextStyle::body, platform::ui::ColorRole::primary, 2);
    const int width = 400;
    // The height follows from the width, so the paragraph gets the room it asks for at 400.
    title.resize(width, title.heightForWidth(width));
    // With more than one line, the pixel extents below would mix the lines and say nothing about
    // where the first one starts.
    ASSERT_EQ(title.lines(width).size(), 1);
    const QImage image = title.grab().toImage();
    // The top right corner serves as background, since a short left-aligned sentence does not
    // reach it.
    const QRgb background = image.pixel(image.width() - 1, 0);
    // Both start beyond the opposite edge, so the first drawn pixel sets them; if nothing is
    // drawn, right stays at -1.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == background) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_GE(right, 0) << "nothing drawn";
    // Two pixels are allowed between the margin and the first ink.
    EXPECT_LE(left, title.contentsRect().left() + 2);
    // Aligned to the right, the text would end near 400; ending before 200 rules that out.
    EXPECT_LT(right, width / 2);
}

}  // namespace
