// The class "Class" and the commands through which scripts define classes:
// "Class" Name : {Supers} {Body} declares a class, its attributes, methods
// and constructor; "method", "constructor" and "selfPromoter" give bodies to
// what a class declared. Every class object answers "info", "promote" and
// "new".
#pragma once

// Registers the class "Class" with its methods and the commands "Class",
// "method", "constructor" and "selfPromoter". Comes before every other
// class.
void registerClassClass();
