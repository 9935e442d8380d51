/*
 * Gives the font name and size for text tools. Each prefers the attribute toolbar's field and
 * falls back to the tool's own attribute. A blank name, or a size that is not positive or not
 * finite, is passed over.
 */
#include "tools/text/ToolbarFont.h"

#include <cmath>
#include <optional>

#include "resources/ResourceIds.h"
#include "tools/AttributeChange.h"
#include "tools/DrawTool.h"
#include "tools/input/AttributeControls.h"

namespace {

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // Spaces and tabs are cut from both ends, so "  Arial\t" gives "Arial"; all-blank text gives
    // an empty string.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool Usable(double size) {
    return std::isfinite(size) && size > 0.0;
}

}  // namespace

std::string ToolbarFontName(MDrawTool& tool) {
    if (MAttributeControls* controls = GetAttributeControls())
        if (const std::optional<std::string> text = controls->GetText(IDC_FONT_NAME))
            if (std::string name = Trimmed(*text); !name.empty()) return name;
    // With no controls, no text or a blank name, the tool's font name is used.
    return tool.GetAttribute(MAttribute::kFontName).Name();
}

double ToolbarFontSize(MDrawTool& tool, double fallback) {
    if (MAttributeControls* controls = GetAttributeControls())
        if (const std::optional<double> size = controls->GetNumber(IDC_FONT_SIZE))
            if (Usable(*size)) return *size;
    // A text of size 0 could not be seen, and a single-line one would be dropped at its commit.
    const double size = tool.GetAttribute(MAttribute::kFontSize).Size();
    // The caller's fallback is used only when the toolbar and the tool both lack a usable size.
    return Usable(size) ? size : fallback;
}
