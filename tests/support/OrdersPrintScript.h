// The Tcl with which program tests reach the fixture's class diagram Orders:
// the client context at the corporate, the system version Billing, and a
// printer with a print-out of Orders that draws no information box, in the
// variables context, system, printer and po; and the message numbers of a
// script's last error.
#pragma once

inline constexpr const char* ordersPrintOutScript = R"(
set context [ClientContext::global]
$context setLevelPath /Corp
set system [[[[[$context currentCorporate] findProject Proj] findConfigVersion Main 1] findPhaseVersion Analysis Analysis] findSystemVersion Billing system]
set printer [Printer new]
set po [CADPrintOut new]
$po doInfoBox 0
$po diagram [$system findFileVersion Orders cad]
)";

// A Tcl procedure that answers the message numbers of the last error,
// oldest first (the system error's number is its errno value).
inline constexpr const char* errorNumbersScript = R"(
proc errorNumbers {} {
    set numbers {}
    foreach m [lindex $::errorCode 1] {set numbers [linsert $numbers 0 [scan [lindex $m 1] %d]]}
    return $numbers
}
)";
