#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QPainterPath>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Animation.h"
#include "platform/ui/Style.h"

class QShortcut;

// The controls of the interface, drawn by us so they look alike on every desktop and follow its
// palette, light or dark.
namespace platform::ui {

// A label in one text style and colour role.
class Text : public QLabel {
  public:
    Text(const QString& text, TextStyle style, ColorRole role = ColorRole::primary,
         QWidget* parent = nullptr);
    void setStyle(TextStyle style, QFont::Weight weight);
    void setRole(ColorRole role);
    ColorRole role() const { return role_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void restyle();
    ColorRole role_;
};

// A one-line Text whose changes of wording, weight or colour can cross-fade: the old rendering
// fades out while the new one fades in, at the progress of `fade`, which the owner starts and
// may share with whatever changes beside it. Assistive tools read the new text at once.
class FadingText : public Text {
  public:
    FadingText(TextStyle style, const CrossFade& fade, QWidget* parent = nullptr);
    // Shows the new look; with `animated` the current one stays to fade out while `fade` runs.
    // Whether anything changed.
    bool setLook(const QString& text, QFont::Weight weight, ColorRole role, bool animated);
    bool isFading() const { return old_.has_value() && fade_.isRunning(); }
    // How far the new look has come in: 1 at rest.
    double progress() const { return isFading() ? fade_.progress() : 1.0; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Look {
        QString text;
        QFont font;
        ColorRole role;
    };
    void faded();
    TextStyle style_;
    const CrossFade& fade_;
    std::optional<Look> old_;
};

// Text that never widens what holds it: it wraps at word boundaries, or inside a word that is
// longer than a line (a path), onto at most `maxLines` lines (0: as many as it needs), and the
// last line ends in an ellipsis when more would follow. The whole text stays the label's text,
// so it is what assistive tools read, and it becomes the tooltip while part of it is hidden.
class Paragraph : public Text {
  public:
    Paragraph(const QString& text, TextStyle style, ColorRole role = ColorRole::primary,
              int maxLines = 0, QWidget* parent = nullptr);
    // Breaks so that the lines come out about equally long, instead of leaving one word alone.
    void setBalanced(bool balanced);
    // Whether part of the text is hidden at the current width.
    bool isElided() const;
    // The lines as drawn at `width`.
    QStringList lines(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Layout {
        QStringList lines;
        bool elided = false;
    };
    Layout layoutAt(int width) const;
    Layout balancedAt(int width) const;
    Layout layoutLines(int width) const;
    void refreshToolTip();
    int maxLines_;
    bool balanced_ = false;
    // The last layout asked for, and everything it depends on.
    struct CacheKey {
        int width;
        QString text;
        QFont font;
        Qt::LayoutDirection direction;
        bool balanced;
        bool operator==(const CacheKey&) const = default;
    };
    mutable std::optional<std::pair<CacheKey, Layout>> cache_;
};

// A symbol sized to a text style, in a colour role; symbol changes cross-fade.
class SymbolView : public QWidget {
  public:
    SymbolView(const std::string& name, const QFont& font, ColorRole role,
               QWidget* parent = nullptr);
    void setSymbol(const std::string& name, bool animated = true);
    const std::string& symbol() const { return transition_.symbol(); }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QFont font_;
    ColorRole role_;
    ReplaceTransition transition_;
};

// The application's icon in a square of `side` points, painted at the size it is shown so it
// stays sharp.
class ApplicationIconView : public QWidget {
  public:
    explicit ApplicationIconView(int side, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QIcon icon_;
};

// A rounded rectangle with continuous corners: each curve leaves the straight edge gradually
// instead of at a point.
QPainterPath continuousRoundedRect(const QRectF& r, double radius);

// The tinted 52 by 52 square with a 26-point medium symbol in the accent colour.
class SymbolTile : public QWidget {
  public:
    static constexpr int side = 52;
    static constexpr int radius = 12;
    static constexpr int symbolPoints = 26;

    explicit SymbolTile(const std::string& name, QWidget* parent = nullptr);
    void setSymbol(const std::string& name, bool animated = true);
    const std::string& symbol() const { return transition_.symbol(); }
    ReplaceTransition& transition() { return transition_; }
    // A scale for the tile's content, driven by a spring when the row changes.
    void setContentScale(double scale);
    QSize sizeHint() const override { return {side, side}; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    ReplaceTransition transition_;
    double scale_ = 1.0;
};

// An on/off switch; assistive tools see a check box that can be toggled.
class Toggle : public QAbstractButton {
    Q_OBJECT
  public:
    explicit Toggle(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {32, 18}; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void checkStateSet() override;
    void nextCheckState() override;

  private:
    QVariantAnimation knob_;
};

// A row of segments of which exactly one is chosen. `activated` reports a choice made by the
// user; `setSelected` changes the choice quietly. Assistive tools see a group of radio buttons,
// one per segment.
class SegmentedControl : public QWidget {
    Q_OBJECT
  public:
    explicit SegmentedControl(const QStringList& segments, QWidget* parent = nullptr);
    int selected() const { return selected_; }
    void setSelected(int index);
    // Chooses `index` as a click on it would.
    void choose(int index);
    int count() const { return static_cast<int>(segments_.size()); }
    QString segment(int index) const { return segments_.value(index); }
    // Where segment `index` lies, for a click.
    QRect segmentRect(int index) const;
    QSize sizeHint() const override;

  Q_SIGNALS:
    void activated(int index);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QStringList segments_;
    int selected_ = 0;
};

// A push button. The default one is drawn in the accent colour and Return (or Enter) in its
// window presses it; Escape is left alone.
class PushButton : public QPushButton {
  public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);
    void setDefaultAction(bool isDefault);
    bool isDefaultAction() const { return defaultAction_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    bool defaultAction_ = false;
    QShortcut* returnKey_ = nullptr;
    QShortcut* enterKey_ = nullptr;
};

// A small indeterminate progress spinner; it turns while shown. Its accessible name says what
// is being waited for.
class Spinner : public QWidget {
    Q_OBJECT
  public:
    explicit Spinner(QWidget* parent = nullptr, int side = 16);
    bool isSpinning() const { return timer_.isActive(); }
    QSize sizeHint() const override { return {side_, side_}; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

  private:
    int side_;
    int phase_ = 0;
    QTimer timer_;
};

// Wrapped lines settle their heights over a few rounds of layout requests.
void settleLayout();

// Shows `window` in front of every other application's windows, with the keyboard.
void bringForward(QWidget& window);

}  // namespace platform::ui
