#include "ui/controls/img_eq.h"

namespace kdsp {

CImgEQ::CImgEQ() {
    min = -240;
    max = 120;
    limit = 120;
}
void CImgEQ::Bind(uint8_t* bandRecord, char separator) {
    record = bandRecord;
    decimalSeparator = separator;
}
void CImgEQ::SetSkin(const PageShared&) {}
void CImgEQ::Place(const layout::BandRects&) {}
void CImgEQ::Paint(QPainter& surface) {
    CImgRoll::Paint(surface);
}
bool CImgEQ::MouseDown(int px, int py) {
    return CImgRoll::MouseDown(px, py);
}
void CImgEQ::MouseMove(int px, int py) {
    CImgRoll::MouseMove(px, py);
}
void CImgEQ::MouseUp() {
    CImgRoll::MouseUp();
}
void CImgEQ::MouseWheel(int delta, int px, int py) {
    CImgRoll::MouseWheel(delta, px, py);
}
void CImgEQ::KeyDown(int key) {
    CImgRoll::KeyDown(key);
}
void CImgEQ::KeyPress(char ch) {
    CImgRoll::KeyPress(ch);
}
void CImgEQ::UpdateText() {}
void CImgEQ::AfterChartDrag() {}
bool CImgEQ::Flatten() {
    return false;
}
EqBand CImgEQ::Band() const {
    return {};
}
void CImgEQ::WriteBand(const EqBand&) {}
bool CImgEQ::ApplyShelfLimit() {
    return false;
}
bool CImgEQ::PressTypeButtons(int, int) {
    return false;
}
void CImgEQ::StepFreqIndex(int) {}
void CImgEQ::StepBandwidth(int) {}
uint16_t ShelfLimitedIndex(uint8_t, int index) {
    return static_cast<uint16_t>(index);
}

}  // namespace kdsp
