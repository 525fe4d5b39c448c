#pragma once

#include <QWidget>

// A bevel that draws one etched line, shadow above highlight, along its top or
// bottom edge, as the window's bands are separated. GUI thread only, like every widget.
class EtchedBevel : public QWidget {
public:
    enum class Edge { Top, Bottom };

    EtchedBevel(Edge edge, QWidget* parent) : QWidget(parent), m_edge(edge) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Edge m_edge;
};
