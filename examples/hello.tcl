# Shows that the program runs a script: prints its arguments.
puts "argv: $argv"
