#pragma once

#include <QWidget>

class QVBoxLayout;

namespace platform::ui {

// The rounded box that holds a section's rows, with hairlines between them.
class Box : public QWidget {
  public:
    explicit Box(QWidget* parent = nullptr);
    void addRow(QWidget* row);
    int rowCount() const;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QVBoxLayout* rows_;
};

}  // namespace platform::ui
