# Prints the class diagram "Orders" of the fixture repository into the
# Encapsulated PostScript file orders.eps in the current directory.
set context [ClientContext::global]
$context setLevelPath /Corp
set corporate [$context currentCorporate]
set project [$corporate findProject Proj]
set config [$project findConfigVersion Main 1]
set phase [$config findPhaseVersion Analysis Analysis]
set system [$phase findSystemVersion Billing system]
set orders [$system findFileVersion Orders cad]

# Every page asks the device for its size; the box draws nothing, so the
# document's bounding box is the drawing's.
method DiagramPrintOut::printInfoBox {po dev} {
    $dev width
}

set printer [Printer new]
set po [CADPrintOut new]
$po diagram $orders
$po configVersion $config
$po systemVersion $system
$printer printEncapsulated $po Orders orders.eps EPSI
puts "wrote [file join [pwd] orders.eps]"
