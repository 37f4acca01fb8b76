#pragma once

#include <QTimer>
#include <QWidget>

namespace platform::ui {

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

}  // namespace platform::ui
