# What a script finds when the program starts it: its arguments, the
# installation it runs from, the configuration variables set in the
# environment, and the Tcl it runs in.
#
#   scripts/run examples/startup.tcl -- one "two words"

puts "arguments ([llength $argv]):"
foreach word $argv {
    puts "  $word"
}

if {[info exists env(K5_HOME)]} {
    puts "installation: $env(K5_HOME)"
} else {
    puts "installation: the built-in default"
}

puts "configuration in the environment:"
set found 0
foreach name [lsort [array names env]] {
    if {[string match -nocase K5_* $name]} {
        puts "  $name=$env($name)"
        incr found
    }
}
if {!$found} {
    puts "  (none)"
}

puts "Tcl [info patchlevel], started [clock format [clock seconds] -format {%Y-%m-%d %H:%M:%S}]"
