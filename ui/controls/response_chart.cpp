#include "ui/controls/response_chart.h"

namespace kdsp {

void CChart::SetRect(int px, int py, int pw, int ph) {
    x = px;
    y = py;
    w = pw;
    h = ph;
    Layout();
}
void CChart::Layout() {}
void CChart::BindBands(uint8_t*, int) {}
void CChart::BindFilter(int, uint8_t*) {}
void CChart::Paint(QPainter&) {}
bool CChart::MouseDown(int, int) {
    return false;
}
void CChart::MouseMove(int, int) {}
void CChart::MouseUp() {
    dragging = false;
}
int CChart::XOf(float) const {
    return 0;
}
double CChart::XExactOf(float) const {
    return 0;
}
int CChart::ZeroDbY() const {
    return 0;
}
double CChart::YOf(double) const {
    return 0;
}
bool CChart::BandShown(int) const {
    return false;
}
bool CChart::FilterShown(int) const {
    return false;
}
void CChart::ComputeBand(int) {}
void CChart::ComputeFilter(int) {}
void CChart::DragBand(int, int) {}
void CChart::DragFilter(int) {}
int CChart::FreqIndexAtX(int) const {
    return 0;
}

}  // namespace kdsp
