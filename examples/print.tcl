# The main job: walks the repository down to the system version Billing,
# lists its file versions and prints each of its eight diagrams four ways,
# as a PostScript printer document (.ps), as Encapsulated PostScript with a
# preview (.eps) and as Windows metafiles (.wmf, .emf). The files go into
# the folder the first argument names, else out/ in the current directory;
# each is named after the diagram's type and name. Every page has an
# information box; the EPS files are upright, whichever way the printer
# documents are turned. The script prints each
# path it writes; when a print fails it goes on with the others and ends
# with the first failure's error.
set folder [expr {[llength $argv] > 0 ? [lindex $argv 0] : "out"}]
file mkdir $folder

# The client context stands at the system version, as for any work in it:
# the print-outs find what they need through it (the class diagram, its
# classes' definitions).
set context [ClientContext::global]
$context setLevelPath /Corp/Proj/Main:1/Analysis.Analysis/Billing.system
set config [$context currentConfig]
set system [$context currentSystem]
# Each version with its file's type: two files may share a name.
foreach version [$system allFileVersions] {
    puts "file version [$version text] ([[$version file] type])"
}

# Every page gets an information box below the drawing: the diagram's name
# and type (the print-out's title), the system and configuration version,
# the date, and the page of the pages. The device is at zoom 1 from the
# sheet's corner; a landscape sheet's drawing runs along its height.
set infoBox(system) "System [$system text]   Configuration [$config text]"
set infoBox(date) [clock format [clock seconds] -format %Y-%m-%d]
method DiagramPrintOut::printInfoBox {po dev} {
    global infoBox
    set w [$dev width]
    set h [$dev height]
    if {[$po landscape]} {
        lassign [list $h $w] w h
    }
    set m [$po margin]
    set left $m
    set right [expr {$w - $m}]
    set top [expr {$h - [$po infoBoxSize]}]
    set bottom [expr {$h - $m}]
    foreach {x1 y1 x2 y2} [list $left $top $right $top $right $top $right $bottom \
            $right $bottom $left $bottom $left $bottom $left $top] {
        $dev drawLine $x1 $y1 $x2 $y2
    }
    set pages [expr {[$po horNumPages] * [$po verNumPages]}]
    $dev drawString [expr {$left + 6}] [expr {$top + 14}] [$po title] Arial-bold-10-0
    $dev drawString [expr {$left + 6}] [expr {$top + 28}] $infoBox(system) Arial-normal-9-0
    $dev drawString [expr {$left + 6}] [expr {$top + 40}] \
        "$infoBox(date)   page [$po currentPageNo] of $pages" Arial-normal-9-0
}

# The diagrams: the name and type of each one's file, the name it is shown
# by, its print-out.
set diagrams {
    Orders cad Orders CADPrintOut
    Sales/Flow ccd Sales:Flow CCDPrintOut
    Checkout cod Checkout CODPrintOut
    Payments dfd Payments DFDPrintOut
    Ordering etd Ordering ETDPrintOut
    Messages mgd Messages MGDPrintOut
    OrderStates std OrderStates STDPrintOut
    Shop ucd Shop UCDPrintOut
}

# A file name of the type and name: every byte but a letter, digit, "-" or
# "_" becomes "_".
proc outputName {type name extension} {
    return [regsub -all {[^A-Za-z0-9_-]} "${type}_$name" _].$extension
}

# A printer document in a file of its own. A document whose print fails is
# not written: the file at the path stays as it was.
proc printDocument {printer po title path} {
    $printer openFile $title $path
    set failed [catch {$printer print $po} message options]
    if {[catch {$printer close} closeMessage closeOptions] && !$failed} {
        lassign [list 1 $closeMessage $closeOptions] failed message options
    }
    if {$failed} {
        return -options $options $message
    }
}

set printer [Printer new]
set failure {}
proc failed {message options} {
    global failure
    puts stderr $message
    if {$failure eq {}} {
        set failure [list $message [dict get $options -errorinfo] [dict get $options -errorcode]]
    }
}

foreach {file type name class} $diagrams {
    set po [$class new]
    $po title "$name ($type)"
    $po doInfoBox 1
    $po infoBoxSize 70
    $po infoBoxLocation BOTTOM
    if {[catch {
        $po diagram [$system findFileVersion $file $type]
        if {$class eq "CADPrintOut"} {
            $po configVersion $config
            $po systemVersion $system
        }
    } message options]} {
        failed $message $options
        $po delete
        continue
    }
    set path [file join $folder [outputName $type $name ps]]
    if {[catch {printDocument $printer $po $name $path} message options]} {
        failed $message $options
    } else {
        puts $path
    }
    # An EPS file is placed in other documents, so it stands upright
    # whichever way the printer documents are turned.
    set sheet [$po landscape]
    foreach {format extension landscape} [list EPSI eps 0 WMF wmf $sheet EMF emf $sheet] {
        $po landscape $landscape
        set path [file join $folder [outputName $type $name $extension]]
        if {[catch {$printer printEncapsulated $po $name $path $format} message options]} {
            failed $message $options
        } else {
            puts $path
        }
    }
    $po delete
}
$printer delete

if {$failure ne {}} {
    error {*}$failure
}
