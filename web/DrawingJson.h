// The telescope's drawing as the page's script reads it: JSON, each shape an object that names its
// role and kind and carries only what differs from a plain shape, for web/drawing.js to turn into
// SVG. The role's name is the CSS class the page's style sheet colours it by.
//   {"width":640,"height":300,"description":"…","sentence":"",
//    "shapes":[{"role":"axis","kind":"line","points":[[8,150],[632,150]]},
//              {"role":"label","kind":"text","points":[[320,20]],"anchor":"middle","size":11,"text":"L = 105 см"}]}
#pragma once

#include "JsonText.h"
#include "TelescopeDrawing.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace web {

inline std::string_view DrawingRoleName(calc::DrawingRole role)
{
    switch (role) {
    case calc::DrawingRole::Axis: return "axis";
    case calc::DrawingRole::Lens: return "lens";
    case calc::DrawingRole::Beam: return "beam";
    case calc::DrawingRole::ChiefRay: return "chief-ray";
    case calc::DrawingRole::Pupil: return "pupil";
    case calc::DrawingRole::Field: return "field";
    case calc::DrawingRole::Moon: return "moon";
    case calc::DrawingRole::Label: return "label";
    }
    return "label";
}

inline std::string_view ShapeKindName(calc::ShapeKind kind)
{
    switch (kind) {
    case calc::ShapeKind::Line: return "line";
    case calc::ShapeKind::Polyline: return "polyline";
    case calc::ShapeKind::Circle: return "circle";
    case calc::ShapeKind::Arc: return "arc";
    case calc::ShapeKind::Text: return "text";
    }
    return "line";
}

inline std::string_view TextAnchorName(calc::TextAnchor anchor)
{
    switch (anchor) {
    case calc::TextAnchor::Start: return "start";
    case calc::TextAnchor::Middle: return "middle";
    case calc::TextAnchor::End: return "end";
    }
    return "start";
}

// Appends to `out` only, with no temporaries: in the page's core every string built apart and
// destroyed again costs an exception landing pad (the core throws its errors as C++ exceptions).
inline void AppendNumber(std::string &out, std::int32_t value)
{
    char digits[12];
    char *end = digits + sizeof digits, *p = end;
    // Negative by its magnitude as unsigned, so that the smallest int32 has one too.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = '-';
    out.append(p, end);
}

inline void AppendMember(std::string &out, std::string_view name, std::int32_t value)
{
    ((out += ",\"") += name) += "\":";
    AppendNumber(out, value);
}

inline void AppendMember(std::string &out, std::string_view name, std::string_view text)
{
    ((out += ",\"") += name) += "\":";
    AppendJsonString(out, text);
}

inline std::string DrawingJson(const calc::TelescopeDrawing &drawing)
{
    using calc::ShapeKind;
    std::string out = "{\"width\":";
    AppendNumber(out, drawing.width);
    AppendMember(out, "height", drawing.height);
    AppendMember(out, "description", drawing.description);
    AppendMember(out, "sentence", drawing.sentence);
    out += ",\"shapes\":[";
    for (std::size_t i = 0; i < drawing.shapes.size(); ++i) {
        const calc::DrawingShape &shape = drawing.shapes[i];
        out += i > 0 ? ",{\"role\":\"" : "{\"role\":\"";
        ((out += DrawingRoleName(shape.role)) += "\",\"kind\":\"") += ShapeKindName(shape.kind);
        out += "\",\"points\":[";
        for (std::size_t k = 0; k < shape.points.size(); ++k) {
            out += k > 0 ? ",[" : "[";
            AppendNumber(out, shape.points[k].x);
            out += ',';
            AppendNumber(out, shape.points[k].y);
            out += ']';
        }
        out += ']';
        if (shape.closed)
            out += ",\"closed\":true";
        if (shape.dashed)
            out += ",\"dashed\":true";
        if (shape.kind == ShapeKind::Circle || shape.kind == ShapeKind::Arc)
            AppendMember(out, "radius", shape.radius);
        if (shape.kind == ShapeKind::Arc) {
            AppendMember(out, "start", shape.startAngle);
            AppendMember(out, "span", shape.spanAngle);
        }
        if (shape.kind == ShapeKind::Text) {
            ((out += ",\"anchor\":\"") += TextAnchorName(shape.anchor)) += '"';
            AppendMember(out, "size", shape.fontSize);
            AppendMember(out, "text", shape.text);
        }
        out += '}';
    }
    out += "]}";
    return out;
}

} // namespace web
