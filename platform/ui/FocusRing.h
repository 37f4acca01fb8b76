#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace platform::ui {

// The keyboard focus ring of one control: a line two points wide, one point outside the
// control's bounds, in the focus ring colour. A widget of its own, which assistive tools do not
// meet, draws it in the nearest ancestor with room for it, so the ring takes no layout space and
// a tight parent does not clip it.
class FocusRing : public QObject {
  public:
    static constexpr int gap = 1;     // between the control and the ring
    static constexpr int stroke = 2;  // the ring's width

    // Rings `control` (which owns the ring) while it has keyboard focus; `radius` is the corner
    // radius of the control's bounds.
    FocusRing(QWidget* control, double radius);
    ~FocusRing() override;

    // The widget that draws the ring, while there is one.
    QWidget* view() const { return view_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show();
    void hide();
    void place();

    QWidget* control_;
    double radius_;
    QPointer<QWidget> view_;
    QList<QPointer<QWidget>> between_;  // ancestors below the ring's host, whose moves move it
};

}  // namespace platform::ui
