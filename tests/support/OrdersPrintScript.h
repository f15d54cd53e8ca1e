// The Tcl with which program tests reach the fixture's class diagram Orders:
// the client context at the corporate, the system version Billing, and a
// printer with a print-out of Orders that draws no information box, in the
// variables context, system, printer and po.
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
