// The telescope's drawing as the native core composes it for the inputs the browser tests type into
// the page, computed at test time so that the page's SVG is held to the core as built here.
//
// Usage: page_drawing [wide|narrow]: the arrangement to compose, wide unless told.
// Reads one case a line from standard input: the decimal separator, then the four inputs' field texts
// (edDB, edDK, edOSB, edOSK), separated by tabs; or a line "-" alone for the drawing before any
// calculation. Writes one JSON object a line: the drawing's frame, sentence, description and every
// shape with all its members, the enumerations by their names in the core. Written here member by
// member rather than through the page's own writer (web/DrawingJson.h), so that a member that writer
// drops or misnames shows in the comparison.
#include "JsonText.h"
#include "MemoryForm.h"
#include "NumberText.h"
#include "RunRecord.h"
#include "TelescopeDrawing.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char *RoleName(calc::DrawingRole role)
{
    using calc::DrawingRole;
    switch (role) {
    case DrawingRole::Axis: return "Axis";
    case DrawingRole::Lens: return "Lens";
    case DrawingRole::Beam: return "Beam";
    case DrawingRole::ChiefRay: return "ChiefRay";
    case DrawingRole::Pupil: return "Pupil";
    case DrawingRole::Field: return "Field";
    case DrawingRole::Moon: return "Moon";
    case DrawingRole::Label: return "Label";
    }
    return "?";
}

const char *KindName(calc::ShapeKind kind)
{
    using calc::ShapeKind;
    switch (kind) {
    case ShapeKind::Line: return "Line";
    case ShapeKind::Polyline: return "Polyline";
    case ShapeKind::Circle: return "Circle";
    case ShapeKind::Arc: return "Arc";
    case ShapeKind::Text: return "Text";
    }
    return "?";
}

const char *AnchorName(calc::TextAnchor anchor)
{
    using calc::TextAnchor;
    switch (anchor) {
    case TextAnchor::Start: return "Start";
    case TextAnchor::Middle: return "Middle";
    case TextAnchor::End: return "End";
    }
    return "?";
}

void Write(std::ostream &out, const calc::TelescopeDrawing &drawing)
{
    out << "{\"width\":" << drawing.width << ",\"height\":" << drawing.height
        << ",\"sentence\":" << web::JsonString(drawing.sentence)
        << ",\"description\":" << web::JsonString(drawing.description) << ",\"shapes\":[";
    for (std::size_t i = 0; i < drawing.shapes.size(); ++i) {
        const calc::DrawingShape &shape = drawing.shapes[i];
        out << (i > 0 ? "," : "") << "{\"role\":\"" << RoleName(shape.role) << "\",\"kind\":\"" << KindName(shape.kind)
            << "\",\"points\":[";
        for (std::size_t k = 0; k < shape.points.size(); ++k)
            out << (k > 0 ? "," : "") << '[' << shape.points[k].x << ',' << shape.points[k].y << ']';
        out << "],\"closed\":" << (shape.closed ? "true" : "false") << ",\"dashed\":" << (shape.dashed ? "true" : "false")
            << ",\"radius\":" << shape.radius << ",\"startAngle\":" << shape.startAngle
            << ",\"spanAngle\":" << shape.spanAngle << ",\"anchor\":\"" << AnchorName(shape.anchor)
            << "\",\"fontSize\":" << shape.fontSize << ",\"text\":" << web::JsonString(shape.text) << '}';
    }
    out << "]}\n";
}

} // namespace

int main(int argc, char **argv)
{
    const std::string asked = argc > 1 ? argv[1] : "wide";
    if (argc > 2 || (asked != "wide" && asked != "narrow")) {
        std::cerr << "usage: page_drawing [wide|narrow]\n";
        return 2;
    }
    const auto arrangement = asked == "narrow" ? calc::DrawingArrangement::Narrow : calc::DrawingArrangement::Wide;
    calc::InitArithmeticMode();
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "-") {
            Write(std::cout, calc::ComposeTelescopeDrawing(calc::RunRecord{}, arrangement));
            continue;
        }
        std::vector<std::string> parts;
        std::istringstream stream(line);
        for (std::string part; std::getline(stream, part, '\t');)
            parts.push_back(part);
        if (parts.size() != 5 || parts[0].size() != 1) {
            std::cerr << "page_drawing: a case is a separator and four field texts, tab-separated, or \"-\"\n";
            return 2;
        }
        calc::SetDecimalSeparator(parts[0][0]);
        testsupport::MemoryForm form;
        for (std::size_t i = 0; i < calc::kInputFields.size(); ++i)
            form.SetFieldText(calc::kInputFields[i], parts[i + 1]);
        Write(std::cout, calc::ComposeTelescopeDrawing(calc::RecordRun(form), arrangement));
    }
    return 0;
}
