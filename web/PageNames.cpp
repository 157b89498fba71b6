// A tool of the page's build, run under node by make-site.py: the name a screen reader reads for
// each field's box, composed by the core as the window composes it (calc::FieldAccessibleName), so
// that the page's labels are in its HTML before any script runs and still have one home.
//
// Arguments: FIELD=UNIT for each field, the unit as the page shows it beside the box (empty for
// none): edDB=см edOO=
// Prints one JSON object of those fields' names: {"edDB":"Диаметр линзы объектива, см","edOO":...}
// A field the core does not know is an error (exit code 2).
#include "JsonText.h"
#include "ResultsWording.h"
#include "Telescope.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<calc::Field> FieldNamed(std::string_view name)
{
    for (std::size_t i = 0; i < calc::kFieldCount; ++i)
        if (calc::FieldName(static_cast<calc::Field>(i)) == name)
            return static_cast<calc::Field>(i);
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    std::string out = "{";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const std::size_t equals = argument.find('=');
        const std::optional<calc::Field> field = FieldNamed(argument.substr(0, equals));
        if (equals == std::string_view::npos || !field) {
            std::fprintf(stderr, "page-names: not FIELD=UNIT for a field of the core: %s\n", argv[i]);
            return 2;
        }
        out += (i > 1 ? "," : "") + web::JsonString(calc::FieldName(*field)) + ":" +
               web::JsonString(calc::FieldAccessibleName(*field, argument.substr(equals + 1)));
    }
    std::puts((out + "}").c_str());
    return 0;
}
