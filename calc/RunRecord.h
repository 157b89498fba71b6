// The record of one calculation: everything the window, the web page, the copied text and the
// drawing show about the latest run, made once here as the run goes, so that no front end keeps or
// works out a record of its own.
#pragma once

#include "Telescope.h"
#include "TelescopeQuantities.h"
#include "UsefulMagnification.h"

#include <array>
#include <exception>
#include <optional>
#include <string>

namespace calc {

struct RunRecord {
    // False for the record of no run at all (before the first calculation).
    bool ran = false;
    // The working of each result this run wrote, by field; none for the results it did not reach.
    std::array<std::optional<Working>, kFieldCount> workings;
    // Field texts as the run left them, by field: each input as read (trimmed, defaults put in), each
    // result as this run wrote it; empty for a result it did not write. 8-bit, as the window shows them.
    std::array<std::string, kFieldCount> texts;
    // The error that stopped the run, null when it ran to its end, and its message (the error's own,
    // before the box adds its full stop; empty for an error that is not the calculation's).
    std::exception_ptr error;
    std::string errorMessage;
    // What the magnification means, when this run wrote one that is worth explaining.
    std::optional<UsefulMagnification> useful;
    // The telescope's length, exit-pupil distance and field, or the sentence why there are none.
    std::optional<TelescopeQuantities> quantities;
    std::string sentence; // UTF-8; empty when there are quantities

    bool Wrote(Field result) const { return workings[static_cast<std::size_t>(result)].has_value(); }
    // Whether the run wrote any result: the copied text is empty otherwise.
    bool WroteAny() const;
};

// Runs the calculation (Button1Click) over the form and returns its record. The form is told
// everything as before (its texts set, its messages shown, each working recorded), so that it shows
// the run as it goes; the error that stops the run is caught and kept in the record, for the caller
// to report as it reports errors. Raises nothing the calculation raises.
RunRecord RecordRun(TelescopeForm &form);

} // namespace calc
