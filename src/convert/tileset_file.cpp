#include "convert/tileset_file.h"

#include <filesystem>

#include "convert/header_text.h"

namespace fs = std::filesystem;

namespace {

// The folder part resolved through any links, the file's own name kept: an output that is
// a link is written where it leads, so the link's own name leads there from the tileset.
fs::path Resolved(const std::string& path) {
    const fs::path absolute = fs::absolute(path);
    return fs::weakly_canonical(absolute.parent_path()) / absolute.filename();
}

// Text for a double-quoted XML attribute: markup characters and line ends as references.
std::string Attribute(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\t':
            escaped += "&#9;";
            break;
        case '\n':
            escaped += "&#10;";
            break;
        case '\r':
            escaped += "&#13;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string Number(int64_t value) {
    return "\"" + std::to_string(value) + "\"";
}

} // namespace

std::string ImagePathFromTileset(const std::string& imagePath, const std::string& tilesetPath) {
    return Resolved(imagePath)
        .lexically_relative(Resolved(tilesetPath).parent_path())
        .generic_string();
}

std::string EncodeTileset(const SheetLayout& layout, const std::string& name,
                          const std::string& imageSource,
                          const std::vector<TileFrame>& firstTileFrames) {
    const int tile = TileSpan(layout.spacing);
    std::string animation;
    if (!firstTileFrames.empty()) {
        animation = " <tile id=\"0\">\n  <animation>\n";
        for (const TileFrame& frame : firstTileFrames)
            animation += "   <frame tileid=" + Number(frame.tile) +
                         " duration=" + Number(frame.milliseconds) + "/>\n";
        animation += "  </animation>\n </tile>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<tileset version=\"1.8\" name=\"" +
           Attribute(NameForHeader(name)) + "\" tilewidth=" + Number(tile) +
           " tileheight=" + Number(tile) + " spacing=" + Number(TilesetSpacing(layout.spacing)) +
           " margin=" + Number(TilesetMargin(layout.spacing)) +
           " tilecount=" + Number(layout.tiles) + " columns=" + Number(layout.columns) +
           ">\n <image source=\"" + Attribute(imageSource) +
           "\" width=" + Number(SheetWidth(layout)) + " height=" + Number(SheetHeight(layout)) +
           "/>\n" + animation + "</tileset>\n";
}
