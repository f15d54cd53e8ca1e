# The model of reveng_bench's saves built through the script classes and
# saved: three attributes and two methods with parameters a class,
# inheritance trees of 40, an association from every second class.
#   zidirid bench/reveng_model.tcl CLASSES ALGO FILE
# What two builds of the program write for the same arguments can be
# compared byte for byte.
lassign $argv classes algo file
set settings [REDefaults new]
$settings Algo $algo
set d [REDiagram new]
set all {}
for {set i 0} {$i < $classes} {incr i} {
    set c [$d addClass Class$i]
    foreach a {0 1 2} { $c addAttrib "field$a : Node = 0" {} }
    foreach m {0 1} {
        set method [$c addMethod "get$m\(a, b) : Node" {}]
        $method addParam "a : Node"
        $method addParam "b : int"
    }
    set inTree [expr {$i % 40}]
    if {$inTree > 0} {
        $c addGeneralization [lindex $all [expr {$i - $inTree + ($inTree - 1) / 3}]] 0
    }
    lappend all $c
}
for {set i 0} {$i < $classes} {incr i 2} {
    set conn [$d addConn association [lindex $all $i] [lindex $all [expr {($i * 7919 + 13) % $classes}]]]
    $conn setLabel name uses$i
}
set took [time {set status [$d save $file]}]
puts "save: $status in [expr {[lindex $took 0] / 1e6}] s"
