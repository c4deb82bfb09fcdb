// The preset menu's EQ entries for an equalizer page: "Import EQ…" reads a filter text,
// shows the fit report and applies it on Apply as one undo step; "Export EQ…" writes the
// page's bands as filter text; "Save chart as picture…" writes the page's response chart as
// a PNG or SVG file. Each asks for the page in a submenu of the pages.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/page.h"
#include "core/parameter_image.h"

class QMenu;

namespace kdsp {

class EditorContext;

inline constexpr char kImportEq[] = "Import EQ\u2026";
inline constexpr char kExportEq[] = "Export EQ\u2026";
inline constexpr char kSaveChartPicture[] = "Save chart as picture\u2026";
inline constexpr std::string_view kEqOpenFilter = "EQ text(*.txt)|*.txt|All Files(*.*)|*.*";
inline constexpr std::string_view kEqSaveFilter = "EQ text(*.txt)|*.txt";
inline constexpr std::string_view kEqExtension = "txt";
inline constexpr std::string_view kPictureSaveFilter =
    "PNG picture(*.png)|*.png|SVG picture(*.svg)|*.svg";
inline constexpr std::string_view kPictureExtension = "png";
inline constexpr std::string_view kImportCaption = "Import EQ";
inline constexpr std::string_view kNoChartDrawing = "No chart drawing in this program";

class EqActions {
  public:
    explicit EqActions(EditorContext& context) : context_(context) {}

    // Writes the page's chart of an image into a picture file; the text of the failure
    // otherwise. The chart belongs to the pages above this layer: the editor plugs it in.
    using ChartPictureWriter =
        std::function<std::optional<std::string>(const QString&, const ParameterImage&, Page)>;
    void setChartPictureWriter(ChartPictureWriter writer) { writer_ = std::move(writer); }

    // Each returns true when it changed the image or wrote a file.
    bool ImportEq(Page page);
    bool ExportEq(Page page);
    bool SaveChartPicture(Page page);

  private:
    EditorContext& context_;
    ChartPictureWriter writer_;
};

// The three entries at the end of the menu, each with a submenu of the equalizer pages.
void AddEqItems(QMenu& menu, EqActions& actions);

}  // namespace kdsp
