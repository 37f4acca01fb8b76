/*
 * Checks the building blocks of platform::ui one at a time, each test on objects it makes itself.
 * Animated parts are moved by setting their current time, so no test waits for an animation to
 * play. Controls get synthetic clicks and keys while a signal spy counts what they report, which
 * separates a person's choice from a change made by the program. Colours, fonts and shapes are
 * compared with each other or with broad limits rather than with exact values.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/CrossFade.h"
#include "platform/ui/Form.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/ReplaceTransition.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Spinner.h"
#include "platform/ui/SpringAnimation.h"
#include "platform/ui/Style.h"
#include "platform/ui/Toggle.h"
#include "support/Keys.h"

namespace {

TEST(Spring, SettlesAtOneWithTheOvershootItsDampingAllows) {
    struct Case {
        platform::Spring spring;
        // How far past the end value of 1 the curve may go: 0.2 allows a peak of 1.2. A damped
        // spring overshoots by exp(-pi * d / sqrt(1 - d * d)), about 0.006 for a damping d of 0.85
        // and 0.16 for 0.5, so both limits leave a little room.
        double maxOvershoot;
    } cases[] = {
        {.spring = {0.5, 0.85, 0.0}, .maxOvershoot = 0.01},  // the live row's
        {.spring = {0.5, 0.5, 0.0}, .maxOvershoot = 0.2},
        {.spring = {0.3, 1.0, 0.0}, .maxOvershoot = 0.0},  // critical: no overshoot at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spring.dampingFraction);
        const double settle = platform::ui::springSettlingTime(c.spring);
        EXPECT_EQ(platform::ui::springValue(c.spring, 0.0), 0.0);
        double peak = 0;
        // Samples the curve every thousandth of a second up to the settling time and keeps the
        // highest value.
        for (double t = 0; t < settle; t += 0.001)
            peak = std::max(peak, platform::ui::springValue(c.spring, t));
        EXPECT_LE(peak, 1.0 + c.maxOvershoot + 1e-9);
        // Settled means within about a thousandth of the end value, not exactly on it.
        EXPECT_NEAR(platform::ui::springValue(c.spring, settle), 1.0, 1.01e-3);
        // At twice the settling time the rest must have shrunk at least tenfold, so a curve that
        // merely crosses 1 at the settling time does not pass.
        EXPECT_NEAR(platform::ui::springValue(c.spring, settle * 2), 1.0, 1e-4);
    }
    // A slower response takes longer to settle.
    EXPECT_GT(platform::ui::springSettlingTime({1.0, 0.85, 0.0}),
              platform::ui::springSettlingTime({0.5, 0.85, 0.0}));
}

TEST(SpringAnimation, FollowsTheCurveOnTheTimeItIsGiven) {
    platform::ui::SpringAnimation animation({0.5, 0.85, 0.0});
    EXPECT_FALSE(animation.isRunning());
    animation.restart();
    EXPECT_TRUE(animation.isRunning());
    EXPECT_EQ(animation.starts(), 1);
    // Paused so that the running clock cannot move the animation between setting a time and
    // reading the value.
    animation.pause();
    // The animation counts milliseconds and springValue seconds, so 100 here is compared with 0.1.
    animation.setCurrentTime(100);
    EXPECT_NEAR(animation.currentValue().toDouble(),
                platform::ui::springValue(animation.spring(), 0.1), 1e-9);
    // Reaching the duration ends the animation. Its value must then be exactly 1, although the
    // curve itself is still up to a thousandth away, so nothing is left slightly short of its
    // target.
    animation.setCurrentTime(animation.duration());
    EXPECT_EQ(animation.currentValue().toDouble(), 1.0);
    EXPECT_FALSE(animation.isRunning());
}

TEST(ReplaceTransition, CrossFadesOnlyRealChanges) {
    platform::ui::ReplaceTransition t;
    // Three cases in turn: a new symbol without animation, the same symbol with animation asked
    // for, and a different symbol with it. Only the last one starts a fade.
    t.setSymbol("circle", false);
    EXPECT_FALSE(t.isRunning());
    t.setSymbol("circle", true);
    EXPECT_FALSE(t.isRunning());
    t.setSymbol("computermouse.fill", true);
    EXPECT_TRUE(t.isRunning());
    // The new symbol is reported as soon as the fade starts, not when it ends.
    EXPECT_EQ(t.symbol(), "computermouse.fill");
    t.animation().setCurrentTime(platform::ui::ReplaceTransition::durationMs);
    EXPECT_FALSE(t.isRunning());
}

TEST(PushButton, TheDefaultOnePressesOnReturnAndNothingTakesEscape) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new platform::ui::PushButton("Later");
    auto* main = new platform::ui::PushButton("Continue");
    layout->addWidget(other);
    layout->addWidget(main);
    main->setDefaultAction(true);
    window.show();
    // Key handling depends on the window being active, so the test waits for that before it sends
    // any key.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy pressedMain(main, &QPushButton::clicked);
    QSignalSpy pressedOther(other, &QPushButton::clicked);

    // pressKey tells whether the key was taken: Return is, by the default button, while Escape is
    // left for others and must not close the window.
    EXPECT_TRUE(pressKey(window, Qt::Key_Return));
    EXPECT_FALSE(pressKey(window, Qt::Key_Escape));
    EXPECT_EQ(pressedMain.count(), 1);
    EXPECT_EQ(pressedOther.count(), 0);
    EXPECT_TRUE(window.isVisible());

    // Hidden or no longer default, it ignores the key.
    main->setDefaultAction(false);
    // Enter on the keypad is a different key code from Return. After the default is withdrawn it
    // is not taken, and the click count stays at 1.
    EXPECT_FALSE(pressKey(window, Qt::Key_Enter));
    EXPECT_EQ(pressedMain.count(), 1);
}

TEST(SegmentedControl, UserChoicesAreReportedAndQuietChangesAreNot) {
    platform::ui::SegmentedControl control({"Natural", "Standard"});
    // The control is neither shown nor in a layout, so it needs a size before segmentRect can give
    // a place to click.
    control.resize(control.sizeHint());
    QSignalSpy activated(&control, &platform::ui::SegmentedControl::activated);
    // Moves the selection to the second segment quietly, which also makes the click on the first
    // one a real change.
    control.setSelected(1);
    EXPECT_EQ(activated.count(), 0);
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(0).center());
    ASSERT_EQ(activated.count(), 1);
    // The signal carries the index of the chosen segment.
    EXPECT_EQ(activated.at(0).at(0).toInt(), 0);
    EXPECT_EQ(control.selected(), 0);
    // An arrow key counts as a person's choice too: it moves from 0 to 1 and brings the second
    // report.
    QTest::keyClick(&control, Qt::Key_Right);
    EXPECT_EQ(control.selected(), 1);
    EXPECT_EQ(activated.count(), 2);
}

TEST(Toggle, ClicksFlipItAndProgramChangesStayQuiet) {
    platform::ui::Toggle toggle;
    QSignalSpy clicked(&toggle, &QAbstractButton::clicked);
    // Qt emits clicked for a person's action but not for setChecked, so listeners to clicked do
    // not hear the program's own changes.
    toggle.setChecked(true);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle.isChecked());
    ASSERT_EQ(clicked.count(), 1);
    // The signal carries the state after the click: it was on, so false is reported.
    EXPECT_FALSE(clicked.at(0).at(0).toBool());
}

TEST(Spinner, TurnsWhileShown) {
    QWidget window;
    // The window owns the spinner, and showing or hiding the window is all that starts or stops
    // it; the test never calls the spinner itself.
    auto* spinner = new platform::ui::Spinner(&window);
    EXPECT_FALSE(spinner->isSpinning());
    window.show();
    EXPECT_TRUE(spinner->isSpinning());
    window.hide();
    EXPECT_FALSE(spinner->isSpinning());
}

TEST(Style, ColourRolesFollowTheLightOrDarkPalette) {
    // Both palettes are built by hand, so the outcome does not depend on the desktop's theme.
    QPalette light;
    light.setColor(QPalette::Window, QColor(236, 236, 236));
    light.setColor(QPalette::WindowText, Qt::black);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    EXPECT_FALSE(platform::ui::isDark(light));
    EXPECT_TRUE(platform::ui::isDark(dark));
    using platform::ui::ColorRole;
    // Lightness runs from 0 to 255, so these limits ask for nearly black text on light and nearly
    // white text on dark.
    EXPECT_LT(platform::ui::color(ColorRole::primary, light).lightness(), 50);
    EXPECT_GT(platform::ui::color(ColorRole::primary, dark).lightness(), 200);
    // Each label role is fainter than the one before it.
    for (const QPalette& p : {light, dark}) {
        // The roles are told apart by opacity, and each step must be strictly lower in both
        // palettes.
        EXPECT_GT(platform::ui::color(ColorRole::primary, p).alphaF(),
                  platform::ui::color(ColorRole::secondary, p).alphaF());
        EXPECT_GT(platform::ui::color(ColorRole::secondary, p).alphaF(),
                  platform::ui::color(ColorRole::tertiary, p).alphaF());
        EXPECT_GT(platform::ui::color(ColorRole::tertiary, p).alphaF(),
                  platform::ui::color(ColorRole::quaternary, p).alphaF());
    }
    EXPECT_NE(platform::ui::color(ColorRole::orange, light),
              platform::ui::color(ColorRole::orange, dark));
    // Boxes stand out from the window in both.
    EXPECT_NE(platform::ui::boxBackground(light), platform::ui::formBackground(light));
    EXPECT_NE(platform::ui::boxBackground(dark), platform::ui::formBackground(dark));
    // The text styles keep their order of size.
    using platform::ui::TextStyle;
    // A font sized in points reports a pixel size of -1, so these comparisons also need the styles
    // to be sized in pixels.
    EXPECT_GT(platform::ui::textFont(TextStyle::title).pixelSize(),
              platform::ui::textFont(TextStyle::title2).pixelSize());
    EXPECT_GT(platform::ui::textFont(TextStyle::title2).pixelSize(),
              platform::ui::textFont(TextStyle::body).pixelSize());
    EXPECT_GT(platform::ui::textFont(TextStyle::body).pixelSize(),
              platform::ui::textFont(TextStyle::callout).pixelSize());
    EXPECT_GT(platform::ui::textFont(TextStyle::callout).pixelSize(),
              platform::ui::textFont(TextStyle::caption).pixelSize());
    // The headline differs from body text by weight; its size is not compared.
    EXPECT_GT(platform::ui::textFont(TextStyle::headline).weight(),
              platform::ui::textFont(TextStyle::body).weight());
}

}  // namespace

TEST(ContinuousRoundedRect, CornersLeaveTheEdgesGraduallyAndStayInside) {
    const QRectF r(0, 0, 100, 60);
    const double radius = 12;
    const QPainterPath path = platform::ui::continuousRoundedRect(r, radius);
    // The curve may cut the corners but must still touch all four sides, so the bounds equal the
    // rectangle exactly.
    EXPECT_EQ(path.boundingRect(), r);
    EXPECT_TRUE(path.contains(r.center()));
    EXPECT_TRUE(path.contains(QPointF(50, 0.5)));
    EXPECT_TRUE(path.contains(QPointF(0.5, 30)));
    // A circular corner of the same radius meets the top edge 12 points in; a continuous one is
    // still curving away from it a little further along.
    QPainterPath circular;
    circular.addRoundedRect(r, radius, radius);
    // At x = 13 the circular corner has already joined the straight edge, so a point 0.05 below
    // the top is inside it. The continuous corner has not reached the edge there and leaves the
    // same point outside.
    const QPointF pastTheArc(radius + 1, 0.05);
    EXPECT_TRUE(circular.contains(pastTheArc));
    EXPECT_FALSE(path.contains(pastTheArc));
    // Each corner is cut off, at every corner of the rectangle.
    for (const QPointF corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        // Steps two units towards the middle on both axes: (0, 0) gives (2, 2) and (100, 60) gives
        // (98, 58). Even a circular corner excludes these, as (2, 2) lies about 14.1 from its
        // centre at (12, 12), more than the radius of 12.
        const QPointF inward = corner + QPointF(corner.x() == 0 ? 2 : -2, corner.y() == 0 ? 2 : -2);
        EXPECT_FALSE(path.contains(inward)) << inward.x() << "," << inward.y();
    }
}
