#pragma once

#include <QIcon>
#include <QWidget>

namespace platform::ui {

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

}  // namespace platform::ui
