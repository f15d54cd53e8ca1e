
#====================== Diagram: Class0Tree ==== upperLeft:0, 0
if [info exists debug] {puts "CAD Class0Tree"}
set diag#0 [ CAD new "Class0Tree" "" "" "" "" "" "" "" "" ]

#------------------------ Class: Class0 ----
if [info exists debug] {puts "addClass Class0"}
if [info exists debug] {puts "CDM Class0"}
set clss#1 [ CDM new "Class0" "" "" "" "" "" "" "" "" ]
set attr#2 [ $clss#1 addRow attribute ]
$attr#2 setLabel name_type "field0 : Node = 0\n"
set attr#3 [ $clss#1 addRow attribute ]
$attr#3 setLabel name_type "field1 : Node = 0\n"
set attr#4 [ $clss#1 addRow attribute ]
$attr#4 setLabel name_type "field2 : Node = 0"
set mthd#5 [ $clss#1 addRow method ]
$mthd#5 setLabel name_type "get0(a, b) : Node\n"
set parm#6 [ $mthd#5 addParam ]
$parm#6 setLabel name_type "a : Node, "
set parm#7 [ $mthd#5 addParam ]
$parm#7 setLabel name_type "b : Integer"
set mthd#8 [ $clss#1 addRow method ]
$mthd#8 setLabel name_type "get1(a, b) : Node"
set parm#9 [ $mthd#8 addParam ]
$parm#9 setLabel name_type "a : Node, "
set parm#10 [ $mthd#8 addParam ]
$parm#10 setLabel name_type "b : Integer"
$clss#1 save
set clss#11 [ $diag#0 addNode cad_class 428.5 0 120 31 ]
$clss#11 setLabel name "Class0"
$clss#11 setProp is_folded 1

#------------------------ Class: Class1 ----
if [info exists debug] {puts "addClass Class1"}
if [info exists debug] {puts "CDM Class1"}
set clss#12 [ CDM new "Class1" "" "" "" "" "" "" "" "" ]
set attr#13 [ $clss#12 addRow attribute ]
$attr#13 setLabel name_type "field0 : Node = 0\n"
set attr#14 [ $clss#12 addRow attribute ]
$attr#14 setLabel name_type "field1 : Node = 0\n"
set attr#15 [ $clss#12 addRow attribute ]
$attr#15 setLabel name_type "field2 : Node = 0"
set mthd#16 [ $clss#12 addRow method ]
$mthd#16 setLabel name_type "get0(a, b) : Node\n"
set parm#17 [ $mthd#16 addParam ]
$parm#17 setLabel name_type "a : Node, "
set parm#18 [ $mthd#16 addParam ]
$parm#18 setLabel name_type "b : Integer"
set mthd#19 [ $clss#12 addRow method ]
$mthd#19 setLabel name_type "get1(a, b) : Node"
set parm#20 [ $mthd#19 addParam ]
$parm#20 setLabel name_type "a : Node, "
set parm#21 [ $mthd#19 addParam ]
$parm#21 setLabel name_type "b : Integer"
$clss#12 save
set clss#22 [ $diag#0 addNode cad_class 27.5 95 369 129 ]
$clss#22 setLabel name "Class1"
set gen#23 [ $diag#0 addRake generalization $clss#11 $clss#22 488.5 31 212 95 63 ]

#------------------------ Class: Class4 ----
if [info exists debug] {puts "addClass Class4"}
if [info exists debug] {puts "CDM Class4"}
set clss#24 [ CDM new "Class4" "" "" "" "" "" "" "" "" ]
set attr#25 [ $clss#24 addRow attribute ]
$attr#25 setLabel name_type "field0 : Node = 0\n"
set attr#26 [ $clss#24 addRow attribute ]
$attr#26 setLabel name_type "field1 : Node = 0\n"
set attr#27 [ $clss#24 addRow attribute ]
$attr#27 setLabel name_type "field2 : Node = 0"
set mthd#28 [ $clss#24 addRow method ]
$mthd#28 setLabel name_type "get0(a, b) : Node\n"
set parm#29 [ $mthd#28 addParam ]
$parm#29 setLabel name_type "a : Node, "
set parm#30 [ $mthd#28 addParam ]
$parm#30 setLabel name_type "b : Integer"
set mthd#31 [ $clss#24 addRow method ]
$mthd#31 setLabel name_type "get1(a, b) : Node"
set parm#32 [ $mthd#31 addParam ]
$parm#32 setLabel name_type "a : Node, "
set parm#33 [ $mthd#31 addParam ]
$parm#33 setLabel name_type "b : Integer"
$clss#24 save
set clss#34 [ $diag#0 addNode cad_class 0 288 120 31 ]
$clss#34 setLabel name "Class4"
$clss#34 setProp is_folded 1
set gen#35 [ $diag#0 addRake generalization $clss#22 $clss#34 212 224 60 288 256 ]

#------------------------ Class: Class5 ----
if [info exists debug] {puts "addClass Class5"}
if [info exists debug] {puts "CDM Class5"}
set clss#36 [ CDM new "Class5" "" "" "" "" "" "" "" "" ]
set attr#37 [ $clss#36 addRow attribute ]
$attr#37 setLabel name_type "field0 : Node = 0\n"
set attr#38 [ $clss#36 addRow attribute ]
$attr#38 setLabel name_type "field1 : Node = 0\n"
set attr#39 [ $clss#36 addRow attribute ]
$attr#39 setLabel name_type "field2 : Node = 0"
set mthd#40 [ $clss#36 addRow method ]
$mthd#40 setLabel name_type "get0(a, b) : Node\n"
set parm#41 [ $mthd#40 addParam ]
$parm#41 setLabel name_type "a : Node, "
set parm#42 [ $mthd#40 addParam ]
$parm#42 setLabel name_type "b : Integer"
set mthd#43 [ $clss#36 addRow method ]
$mthd#43 setLabel name_type "get1(a, b) : Node"
set parm#44 [ $mthd#43 addParam ]
$parm#44 setLabel name_type "a : Node, "
set parm#45 [ $mthd#43 addParam ]
$parm#45 setLabel name_type "b : Integer"
$clss#36 save
set clss#46 [ $diag#0 addNode cad_class 152 288 120 31 ]
$clss#46 setLabel name "Class5"
$clss#46 setProp is_folded 1
$diag#0 addConn generalization_conn $gen#35 $clss#46 212 224 212 288

#------------------------ Class: Class6 ----
if [info exists debug] {puts "addClass Class6"}
if [info exists debug] {puts "CDM Class6"}
set clss#47 [ CDM new "Class6" "" "" "" "" "" "" "" "" ]
set attr#48 [ $clss#47 addRow attribute ]
$attr#48 setLabel name_type "field0 : Node = 0\n"
set attr#49 [ $clss#47 addRow attribute ]
$attr#49 setLabel name_type "field1 : Node = 0\n"
set attr#50 [ $clss#47 addRow attribute ]
$attr#50 setLabel name_type "field2 : Node = 0"
set mthd#51 [ $clss#47 addRow method ]
$mthd#51 setLabel name_type "get0(a, b) : Node\n"
set parm#52 [ $mthd#51 addParam ]
$parm#52 setLabel name_type "a : Node, "
set parm#53 [ $mthd#51 addParam ]
$parm#53 setLabel name_type "b : Integer"
set mthd#54 [ $clss#47 addRow method ]
$mthd#54 setLabel name_type "get1(a, b) : Node"
set parm#55 [ $mthd#54 addParam ]
$parm#55 setLabel name_type "a : Node, "
set parm#56 [ $mthd#54 addParam ]
$parm#56 setLabel name_type "b : Integer"
$clss#47 save
set clss#57 [ $diag#0 addNode cad_class 304 288 120 31 ]
$clss#57 setLabel name "Class6"
$clss#57 setProp is_folded 1
$diag#0 addConn generalization_conn $gen#35 $clss#57 212 224 364 288

#------------------------ Class: Class2 ----
if [info exists debug] {puts "addClass Class2"}
if [info exists debug] {puts "CDM Class2"}
set clss#58 [ CDM new "Class2" "" "" "" "" "" "" "" "" ]
set attr#59 [ $clss#58 addRow attribute ]
$attr#59 setLabel name_type "field0 : Node = 0\n"
set attr#60 [ $clss#58 addRow attribute ]
$attr#60 setLabel name_type "field1 : Node = 0\n"
set attr#61 [ $clss#58 addRow attribute ]
$attr#61 setLabel name_type "field2 : Node = 0"
set mthd#62 [ $clss#58 addRow method ]
$mthd#62 setLabel name_type "get0(a, b) : Node\n"
set parm#63 [ $mthd#62 addParam ]
$parm#63 setLabel name_type "a : Node, "
set parm#64 [ $mthd#62 addParam ]
$parm#64 setLabel name_type "b : Integer"
set mthd#65 [ $clss#58 addRow method ]
$mthd#65 setLabel name_type "get1(a, b) : Node"
set parm#66 [ $mthd#65 addParam ]
$parm#66 setLabel name_type "a : Node, "
set parm#67 [ $mthd#65 addParam ]
$parm#67 setLabel name_type "b : Integer"
$clss#58 save
set clss#68 [ $diag#0 addNode cad_class 580.5 95 120 31 ]
$clss#68 setLabel name "Class2"
$clss#68 setProp is_folded 1
$diag#0 addConn generalization_conn $gen#23 $clss#68 488.5 31 640.5 95

#------------------------ Class: Class7 ----
if [info exists debug] {puts "addClass Class7"}
if [info exists debug] {puts "CDM Class7"}
set clss#69 [ CDM new "Class7" "" "" "" "" "" "" "" "" ]
set attr#70 [ $clss#69 addRow attribute ]
$attr#70 setLabel name_type "field0 : Node = 0\n"
set attr#71 [ $clss#69 addRow attribute ]
$attr#71 setLabel name_type "field1 : Node = 0\n"
set attr#72 [ $clss#69 addRow attribute ]
$attr#72 setLabel name_type "field2 : Node = 0"
set mthd#73 [ $clss#69 addRow method ]
$mthd#73 setLabel name_type "get0(a, b) : Node\n"
set parm#74 [ $mthd#73 addParam ]
$parm#74 setLabel name_type "a : Node, "
set parm#75 [ $mthd#73 addParam ]
$parm#75 setLabel name_type "b : Integer"
set mthd#76 [ $clss#69 addRow method ]
$mthd#76 setLabel name_type "get1(a, b) : Node"
set parm#77 [ $mthd#76 addParam ]
$parm#77 setLabel name_type "a : Node, "
set parm#78 [ $mthd#76 addParam ]
$parm#78 setLabel name_type "b : Integer"
$clss#69 save
set clss#79 [ $diag#0 addNode cad_class 456 190 369 129 ]
$clss#79 setLabel name "Class7"
set gen#80 [ $diag#0 addRake generalization $clss#68 $clss#79 640.5 126 640.5 190 158 ]

#------------------------ Class: Class3 ----
if [info exists debug] {puts "addClass Class3"}
if [info exists debug] {puts "CDM Class3"}
set clss#81 [ CDM new "Class3" "" "" "" "" "" "" "" "" ]
set attr#82 [ $clss#81 addRow attribute ]
$attr#82 setLabel name_type "field0 : Node = 0\n"
set attr#83 [ $clss#81 addRow attribute ]
$attr#83 setLabel name_type "field1 : Node = 0\n"
set attr#84 [ $clss#81 addRow attribute ]
$attr#84 setLabel name_type "field2 : Node = 0"
set mthd#85 [ $clss#81 addRow method ]
$mthd#85 setLabel name_type "get0(a, b) : Node\n"
set parm#86 [ $mthd#85 addParam ]
$parm#86 setLabel name_type "a : Node, "
set parm#87 [ $mthd#85 addParam ]
$parm#87 setLabel name_type "b : Integer"
set mthd#88 [ $clss#81 addRow method ]
$mthd#88 setLabel name_type "get1(a, b) : Node"
set parm#89 [ $mthd#88 addParam ]
$parm#89 setLabel name_type "a : Node, "
set parm#90 [ $mthd#88 addParam ]
$parm#90 setLabel name_type "b : Integer"
$clss#81 save
set clss#91 [ $diag#0 addNode cad_class 857 95 120 31 ]
$clss#91 setLabel name "Class3"
$clss#91 setProp is_folded 1
$diag#0 addConn generalization_conn $gen#23 $clss#91 488.5 31 917 95
$diag#0 save


#====================== Diagram: Class8Tree ==== upperLeft:0, 0
if [info exists debug] {puts "CAD Class8Tree"}
set diag#92 [ CAD new "Class8Tree" "" "" "" "" "" "" "" "" ]

#------------------------ Class: Class8 ----
if [info exists debug] {puts "addClass Class8"}
if [info exists debug] {puts "CDM Class8"}
set clss#93 [ CDM new "Class8" "" "" "" "" "" "" "" "" ]
set attr#94 [ $clss#93 addRow attribute ]
$attr#94 setLabel name_type "field0 : Node = 0\n"
set attr#95 [ $clss#93 addRow attribute ]
$attr#95 setLabel name_type "field1 : Node = 0\n"
set attr#96 [ $clss#93 addRow attribute ]
$attr#96 setLabel name_type "field2 : Node = 0"
set mthd#97 [ $clss#93 addRow method ]
$mthd#97 setLabel name_type "get0(a, b) : Node\n"
set parm#98 [ $mthd#97 addParam ]
$parm#98 setLabel name_type "a : Node, "
set parm#99 [ $mthd#97 addParam ]
$parm#99 setLabel name_type "b : Integer"
set mthd#100 [ $clss#93 addRow method ]
$mthd#100 setLabel name_type "get1(a, b) : Node"
set parm#101 [ $mthd#100 addParam ]
$parm#101 setLabel name_type "a : Node, "
set parm#102 [ $mthd#100 addParam ]
$parm#102 setLabel name_type "b : Integer"
$clss#93 save
set clss#103 [ $diag#92 addNode cad_class 677.5 0 120 31 ]
$clss#103 setLabel name "Class8"
$clss#103 setProp is_folded 1

#------------------------ Class: Class9 ----
if [info exists debug] {puts "addClass Class9"}
if [info exists debug] {puts "CDM Class9"}
set clss#104 [ CDM new "Class9" "" "" "" "" "" "" "" "" ]
set attr#105 [ $clss#104 addRow attribute ]
$attr#105 setLabel name_type "field0 : Node = 0\n"
set attr#106 [ $clss#104 addRow attribute ]
$attr#106 setLabel name_type "field1 : Node = 0\n"
set attr#107 [ $clss#104 addRow attribute ]
$attr#107 setLabel name_type "field2 : Node = 0"
set mthd#108 [ $clss#104 addRow method ]
$mthd#108 setLabel name_type "get0(a, b) : Node\n"
set parm#109 [ $mthd#108 addParam ]
$parm#109 setLabel name_type "a : Node, "
set parm#110 [ $mthd#108 addParam ]
$parm#110 setLabel name_type "b : Integer"
set mthd#111 [ $clss#104 addRow method ]
$mthd#111 setLabel name_type "get1(a, b) : Node"
set parm#112 [ $mthd#111 addParam ]
$parm#112 setLabel name_type "a : Node, "
set parm#113 [ $mthd#111 addParam ]
$parm#113 setLabel name_type "b : Integer"
$clss#104 save
set clss#114 [ $diag#92 addNode cad_class 152 95 369 129 ]
$clss#114 setLabel name "Class9"
set gen#115 [ $diag#92 addRake generalization $clss#103 $clss#114 737.5 31 336.5 95 63 ]

#------------------------ Class: Class12 ----
if [info exists debug] {puts "addClass Class12"}
if [info exists debug] {puts "CDM Class12"}
set clss#116 [ CDM new "Class12" "" "" "" "" "" "" "" "" ]
set attr#117 [ $clss#116 addRow attribute ]
$attr#117 setLabel name_type "field0 : Node = 0\n"
set attr#118 [ $clss#116 addRow attribute ]
$attr#118 setLabel name_type "field1 : Node = 0\n"
set attr#119 [ $clss#116 addRow attribute ]
$attr#119 setLabel name_type "field2 : Node = 0"
set mthd#120 [ $clss#116 addRow method ]
$mthd#120 setLabel name_type "get0(a, b) : Node\n"
set parm#121 [ $mthd#120 addParam ]
$parm#121 setLabel name_type "a : Node, "
set parm#122 [ $mthd#120 addParam ]
$parm#122 setLabel name_type "b : Integer"
set mthd#123 [ $clss#116 addRow method ]
$mthd#123 setLabel name_type "get1(a, b) : Node"
set parm#124 [ $mthd#123 addParam ]
$parm#124 setLabel name_type "a : Node, "
set parm#125 [ $mthd#123 addParam ]
$parm#125 setLabel name_type "b : Integer"
$clss#116 save
set clss#126 [ $diag#92 addNode cad_class 0 288 120 31 ]
$clss#126 setLabel name "Class12"
$clss#126 setProp is_folded 1
set gen#127 [ $diag#92 addRake generalization $clss#114 $clss#126 336.5 224 60 288 256 ]

#------------------------ Class: Class13 ----
if [info exists debug] {puts "addClass Class13"}
if [info exists debug] {puts "CDM Class13"}
set clss#128 [ CDM new "Class13" "" "" "" "" "" "" "" "" ]
set attr#129 [ $clss#128 addRow attribute ]
$attr#129 setLabel name_type "field0 : Node = 0\n"
set attr#130 [ $clss#128 addRow attribute ]
$attr#130 setLabel name_type "field1 : Node = 0\n"
set attr#131 [ $clss#128 addRow attribute ]
$attr#131 setLabel name_type "field2 : Node = 0"
set mthd#132 [ $clss#128 addRow method ]
$mthd#132 setLabel name_type "get0(a, b) : Node\n"
set parm#133 [ $mthd#132 addParam ]
$parm#133 setLabel name_type "a : Node, "
set parm#134 [ $mthd#132 addParam ]
$parm#134 setLabel name_type "b : Integer"
set mthd#135 [ $clss#128 addRow method ]
$mthd#135 setLabel name_type "get1(a, b) : Node"
set parm#136 [ $mthd#135 addParam ]
$parm#136 setLabel name_type "a : Node, "
set parm#137 [ $mthd#135 addParam ]
$parm#137 setLabel name_type "b : Integer"
$clss#128 save
set clss#138 [ $diag#92 addNode cad_class 152 288 369 129 ]
$clss#138 setLabel name "Class13"
$diag#92 addConn generalization_conn $gen#127 $clss#138 336.5 224 336.5 288

#------------------------ Class: Class14 ----
if [info exists debug] {puts "addClass Class14"}
if [info exists debug] {puts "CDM Class14"}
set clss#139 [ CDM new "Class14" "" "" "" "" "" "" "" "" ]
set attr#140 [ $clss#139 addRow attribute ]
$attr#140 setLabel name_type "field0 : Node = 0\n"
set attr#141 [ $clss#139 addRow attribute ]
$attr#141 setLabel name_type "field1 : Node = 0\n"
set attr#142 [ $clss#139 addRow attribute ]
$attr#142 setLabel name_type "field2 : Node = 0"
set mthd#143 [ $clss#139 addRow method ]
$mthd#143 setLabel name_type "get0(a, b) : Node\n"
set parm#144 [ $mthd#143 addParam ]
$parm#144 setLabel name_type "a : Node, "
set parm#145 [ $mthd#143 addParam ]
$parm#145 setLabel name_type "b : Integer"
set mthd#146 [ $clss#139 addRow method ]
$mthd#146 setLabel name_type "get1(a, b) : Node"
set parm#147 [ $mthd#146 addParam ]
$parm#147 setLabel name_type "a : Node, "
set parm#148 [ $mthd#146 addParam ]
$parm#148 setLabel name_type "b : Integer"
$clss#139 save
set clss#149 [ $diag#92 addNode cad_class 553 288 120 31 ]
$clss#149 setLabel name "Class14"
$clss#149 setProp is_folded 1
$diag#92 addConn generalization_conn $gen#127 $clss#149 336.5 224 613 288

#------------------------ Class: Class10 ----
if [info exists debug] {puts "addClass Class10"}
if [info exists debug] {puts "CDM Class10"}
set clss#150 [ CDM new "Class10" "" "" "" "" "" "" "" "" ]
set attr#151 [ $clss#150 addRow attribute ]
$attr#151 setLabel name_type "field0 : Node = 0\n"
set attr#152 [ $clss#150 addRow attribute ]
$attr#152 setLabel name_type "field1 : Node = 0\n"
set attr#153 [ $clss#150 addRow attribute ]
$attr#153 setLabel name_type "field2 : Node = 0"
set mthd#154 [ $clss#150 addRow method ]
$mthd#154 setLabel name_type "get0(a, b) : Node\n"
set parm#155 [ $mthd#154 addParam ]
$parm#155 setLabel name_type "a : Node, "
set parm#156 [ $mthd#154 addParam ]
$parm#156 setLabel name_type "b : Integer"
set mthd#157 [ $clss#150 addRow method ]
$mthd#157 setLabel name_type "get1(a, b) : Node"
set parm#158 [ $mthd#157 addParam ]
$parm#158 setLabel name_type "a : Node, "
set parm#159 [ $mthd#157 addParam ]
$parm#159 setLabel name_type "b : Integer"
$clss#150 save
set clss#160 [ $diag#92 addNode cad_class 829.5 95 120 31 ]
$clss#160 setLabel name "Class10"
$clss#160 setProp is_folded 1
$diag#92 addConn generalization_conn $gen#115 $clss#160 737.5 31 889.5 95

#------------------------ Class: Class15 ----
if [info exists debug] {puts "addClass Class15"}
if [info exists debug] {puts "CDM Class15"}
set clss#161 [ CDM new "Class15" "" "" "" "" "" "" "" "" ]
set attr#162 [ $clss#161 addRow attribute ]
$attr#162 setLabel name_type "field0 : Node = 0\n"
set attr#163 [ $clss#161 addRow attribute ]
$attr#163 setLabel name_type "field1 : Node = 0\n"
set attr#164 [ $clss#161 addRow attribute ]
$attr#164 setLabel name_type "field2 : Node = 0"
set mthd#165 [ $clss#161 addRow method ]
$mthd#165 setLabel name_type "get0(a, b) : Node\n"
set parm#166 [ $mthd#165 addParam ]
$parm#166 setLabel name_type "a : Node, "
set parm#167 [ $mthd#165 addParam ]
$parm#167 setLabel name_type "b : Integer"
set mthd#168 [ $clss#161 addRow method ]
$mthd#168 setLabel name_type "get1(a, b) : Node"
set parm#169 [ $mthd#168 addParam ]
$parm#169 setLabel name_type "a : Node, "
set parm#170 [ $mthd#168 addParam ]
$parm#170 setLabel name_type "b : Integer"
$clss#161 save
set clss#171 [ $diag#92 addNode cad_class 705 190 369 129 ]
$clss#171 setLabel name "Class15"
set gen#172 [ $diag#92 addRake generalization $clss#160 $clss#171 889.5 126 889.5 190 158 ]

#------------------------ Class: Class11 ----
if [info exists debug] {puts "addClass Class11"}
if [info exists debug] {puts "CDM Class11"}
set clss#173 [ CDM new "Class11" "" "" "" "" "" "" "" "" ]
set attr#174 [ $clss#173 addRow attribute ]
$attr#174 setLabel name_type "field0 : Node = 0\n"
set attr#175 [ $clss#173 addRow attribute ]
$attr#175 setLabel name_type "field1 : Node = 0\n"
set attr#176 [ $clss#173 addRow attribute ]
$attr#176 setLabel name_type "field2 : Node = 0"
set mthd#177 [ $clss#173 addRow method ]
$mthd#177 setLabel name_type "get0(a, b) : Node\n"
set parm#178 [ $mthd#177 addParam ]
$parm#178 setLabel name_type "a : Node, "
set parm#179 [ $mthd#177 addParam ]
$parm#179 setLabel name_type "b : Integer"
set mthd#180 [ $clss#173 addRow method ]
$mthd#180 setLabel name_type "get1(a, b) : Node"
set parm#181 [ $mthd#180 addParam ]
$parm#181 setLabel name_type "a : Node, "
set parm#182 [ $mthd#180 addParam ]
$parm#182 setLabel name_type "b : Integer"
$clss#173 save
set clss#183 [ $diag#92 addNode cad_class 1106 95 369 129 ]
$clss#183 setLabel name "Class11"
$diag#92 addConn generalization_conn $gen#115 $clss#183 737.5 31 1290.5 95
$diag#92 save


#====================== Diagram: Class0 ==== upperLeft:0, 0
if [info exists debug] {puts "CAD Class0"}
set diag#184 [ CAD new "Class0" "" "" "" "" "" "" "" "" ]

#------------------------ Class: Class0 ----
if [info exists debug] {puts "addClass Class0"}
set clss#185 [ $diag#184 addNode cad_class 0 0 369 129 ]
$clss#185 setLabel name "Class0"

#------------------------ Class: Class3 ----
if [info exists debug] {puts "addClass Class3"}
set clss#186 [ $diag#184 addNode cad_class 478 0 120 31 ]
$clss#186 setLabel name "Class3"
$clss#186 setProp is_folded 1

#--------------------- Connector: uses0 ----
set conn#187 [ $diag#184 addConn association $clss#185 $clss#186 369 15.5 478 15.5 ]
$conn#187 setLabel name "uses0"

$diag#184 save


#====================== Diagram: Class2 ==== upperLeft:0, 0
if [info exists debug] {puts "CAD Class2"}
set diag#188 [ CAD new "Class2" "" "" "" "" "" "" "" "" ]

#------------------------ Class: Class2 ----
if [info exists debug] {puts "addClass Class2"}
set clss#189 [ $diag#188 addNode cad_class 0 0 369 129 ]
$clss#189 setLabel name "Class2"

#------------------------ Class: Class1 ----
if [info exists debug] {puts "addClass Class1"}
set clss#190 [ $diag#188 addNode cad_class 478 0 120 31 ]
$clss#190 setLabel name "Class1"
$clss#190 setProp is_folded 1

#--------------------- Connector: uses2 ----
set conn#191 [ $diag#188 addConn association $clss#189 $clss#190 369 15.5 478 15.5 ]
$conn#191 setLabel name "uses2"

$diag#188 save


#====================== Diagram: Class3 ==== upperLeft:0, 0
if [info exists debug] {puts "CAD Class3"}
set diag#192 [ CAD new "Class3" "" "" "" "" "" "" "" "" ]

#------------------------ Class: Class3 ----
if [info exists debug] {puts "addClass Class3"}
set clss#193 [ $diag#192 addNode cad_class 0 0 369 129 ]
$clss#193 setLabel name "Class3"

#------------------------ Class: Class0 ----
if [info exists debug] {puts "addClass Class0"}
set clss#194 [ $diag#192 addNode cad_class 469 0 120 31 ]
$clss#194 setLabel name "Class0"
$clss#194 setProp is_folded 1

#--------------------- Connector: back ----
set conn#195 [ $diag#192 addConn association $clss#193 $clss#194 369 15.5 469 15.5 ]
$conn#195 setLabel name "back"

$diag#192 save


#====================== Diagram: Class4 ==== upperLeft:0, 0
if [info exists debug] {puts "CAD Class4"}
set diag#196 [ CAD new "Class4" "" "" "" "" "" "" "" "" ]

#------------------------ Class: Class4 ----
if [info exists debug] {puts "addClass Class4"}
set clss#197 [ $diag#196 addNode cad_class 0 0 369 129 ]
$clss#197 setLabel name "Class4"

#------------------------ Class: Class15 ----
if [info exists debug] {puts "addClass Class15"}
set clss#198 [ $diag#196 addNode cad_class 478 0 120 31 ]
$clss#198 setLabel name "Class15"
$clss#198 setProp is_folded 1

#--------------------- Connector: uses4 ----
set conn#199 [ $diag#196 addConn association $clss#197 $clss#198 369 15.5 478 15.5 ]
$conn#199 setLabel name "uses4"

$diag#196 save


#====================== Diagram: Class5 ==== upperLeft:0, 0
if [info exists debug] {puts "CAD Class5"}
set diag#200 [ CAD new "Class5" "" "" "" "" "" "" "" "" ]

#------------------------ Class: Class5 ----
if [info exists debug] {puts "addClass Class5"}
set clss#201 [ $diag#200 addNode cad_class 0 0 369 129 ]
$clss#201 setLabel name "Class5"

#------------------------ Class: Class5 ----
if [info exists debug] {puts "addClass Class5"}
set clss#202 [ $diag#200 addNode cad_class 469 0 120 31 ]
$clss#202 setLabel name "Class5"
$clss#202 setProp is_folded 1

#--------------------- Connector: self ----
set conn#203 [ $diag#200 addConn association $clss#201 $clss#202 369 15.5 469 15.5 ]
$conn#203 setLabel name "self"

$diag#200 save


#====================== Diagram: Class6 ==== upperLeft:0, 0
if [info exists debug] {puts "CAD Class6"}
set diag#204 [ CAD new "Class6" "" "" "" "" "" "" "" "" ]

#------------------------ Class: Class6 ----
if [info exists debug] {puts "addClass Class6"}
set clss#205 [ $diag#204 addNode cad_class 0 0 369 129 ]
$clss#205 setLabel name "Class6"

#------------------------ Class: Class13 ----
if [info exists debug] {puts "addClass Class13"}
set clss#206 [ $diag#204 addNode cad_class 478 0 120 31 ]
$clss#206 setLabel name "Class13"
$clss#206 setProp is_folded 1

#--------------------- Connector: uses6 ----
set conn#207 [ $diag#204 addConn association $clss#205 $clss#206 369 15.5 478 15.5 ]
$conn#207 setLabel name "uses6"

$diag#204 save


#====================== Diagram: Class8 ==== upperLeft:0, 0
if [info exists debug] {puts "CAD Class8"}
set diag#208 [ CAD new "Class8" "" "" "" "" "" "" "" "" ]

#------------------------ Class: Class8 ----
if [info exists debug] {puts "addClass Class8"}
set clss#209 [ $diag#208 addNode cad_class 0 0 369 129 ]
$clss#209 setLabel name "Class8"

#------------------------ Class: Class11 ----
if [info exists debug] {puts "addClass Class11"}
set clss#210 [ $diag#208 addNode cad_class 478 0 120 31 ]
$clss#210 setLabel name "Class11"
$clss#210 setProp is_folded 1

#--------------------- Connector: uses8 ----
set conn#211 [ $diag#208 addConn association $clss#209 $clss#210 369 15.5 478 15.5 ]
$conn#211 setLabel name "uses8"

$diag#208 save


#====================== Diagram: Class10 ==== upperLeft:0, 0
if [info exists debug] {puts "CAD Class10"}
set diag#212 [ CAD new "Class10" "" "" "" "" "" "" "" "" ]

#------------------------ Class: Class10 ----
if [info exists debug] {puts "addClass Class10"}
set clss#213 [ $diag#212 addNode cad_class 0 0 369 129 ]
$clss#213 setLabel name "Class10"

#------------------------ Class: Class9 ----
if [info exists debug] {puts "addClass Class9"}
set clss#214 [ $diag#212 addNode cad_class 487 0 120 31 ]
$clss#214 setLabel name "Class9"
$clss#214 setProp is_folded 1

#--------------------- Connector: uses10 ----
set conn#215 [ $diag#212 addConn association $clss#213 $clss#214 369 15.5 487 15.5 ]
$conn#215 setLabel name "uses10"

$diag#212 save


#====================== Diagram: Class12 ==== upperLeft:0, 0
if [info exists debug] {puts "CAD Class12"}
set diag#216 [ CAD new "Class12" "" "" "" "" "" "" "" "" ]

#------------------------ Class: Class12 ----
if [info exists debug] {puts "addClass Class12"}
set clss#217 [ $diag#216 addNode cad_class 0 0 369 129 ]
$clss#217 setLabel name "Class12"

#------------------------ Class: Class7 ----
if [info exists debug] {puts "addClass Class7"}
set clss#218 [ $diag#216 addNode cad_class 487 0 120 31 ]
$clss#218 setLabel name "Class7"
$clss#218 setProp is_folded 1

#--------------------- Connector: uses12 ----
set conn#219 [ $diag#216 addConn association $clss#217 $clss#218 369 15.5 487 15.5 ]
$conn#219 setLabel name "uses12"

$diag#216 save


#====================== Diagram: Class14 ==== upperLeft:0, 0
if [info exists debug] {puts "CAD Class14"}
set diag#220 [ CAD new "Class14" "" "" "" "" "" "" "" "" ]

#------------------------ Class: Class14 ----
if [info exists debug] {puts "addClass Class14"}
set clss#221 [ $diag#220 addNode cad_class 0 0 369 129 ]
$clss#221 setLabel name "Class14"

#------------------------ Class: Class5 ----
if [info exists debug] {puts "addClass Class5"}
set clss#222 [ $diag#220 addNode cad_class 487 0 120 31 ]
$clss#222 setLabel name "Class5"
$clss#222 setProp is_folded 1

#--------------------- Connector: uses14 ----
set conn#223 [ $diag#220 addConn association $clss#221 $clss#222 369 15.5 487 15.5 ]
$conn#223 setLabel name "uses14"

$diag#220 save


