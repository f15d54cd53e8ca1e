# A small front end: a model of three classes built through the script
# classes, with a method class of its own that tells accessors by their
# names, saved into the file given.
if {[info commands FrontEndMethod] eq ""} {
    Class FrontEndMethod : REMethod {method isAccessor}
    method FrontEndMethod::isAccessor {this} {
        if {[string match get* [$this name]]} { return 1 }
        return 0
    }
}

proc frontEndMethod {cls text} {
    set m [FrontEndMethod new [$cls reDiagram]]
    $m setLabel name_type $text
    $cls addReMethod $m
    return $m
}

proc buildFrontEndModel {prefix} {
    set d [REDiagram new $prefix]
    set shape [$d addClass Shape]
    $shape addAttrib "count : int = 0" public
    frontEndMethod $shape "getCount() : int"
    set area [frontEndMethod $shape "area(scale) : int"]
    $area addParam "scale : int"
    set circle [$d addClass Circle]
    $circle addAttrib "radius : int" public
    $circle addGeneralization $shape
    set canvas [$d addClass Canvas]
    set conn [$d addConn association $canvas $shape]
    $conn setLabel name shows
    return $d
}
