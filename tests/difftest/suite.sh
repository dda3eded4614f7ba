#!/bin/sh
# The differential test's fixed seeds, run by the test suite (programs of 26 to 517 lines).
# scripts/fuzz-ad runs the same tester on any number of seeds with every
# construct on.
#
# Constructs the generator leaves out here, because tavo mishandles them
# today (each is a fault being mended or refused; take its switch out of the
# list when it is):
#   comma             a comma expression inside an expression: refused by
#                     fwdgrad ("cannot differentiate a LIST_T node"), a
#                     refusal the README lists
#   comma-stmt        a comma list as a statement: derivatives dropped
#   incdec-value      ++ or -- on a floating variable used as a value
#   name-clash        user names like var_0, adji_1, var_ret, cont_2
#   fnptr-lib         sin and the like used as function values
#   init-list-expr    calls and the like in initializer lists, hoisted
#                     before the split initializations of earlier declarations
#   cast-ptr          *(double *)p: output that does not compile
#   const-split       const on a declaration whose initializer is split
#   int-param-active  a floating argument to an int parameter
#   void-cast         (void)sin(x)
#   scalar-brace      double d = {1.5};
#   many-params       functions of more than 64 parameters
#   neg-cast          -(double)i as an intrinsic's argument: refused
#   mixed-logic       && inside ||: the output draws -Wparentheses
#   fallthrough       /* fall through */ is lost: -Wimplicit-fallthrough
#   opt-p             tavo -p (static locals lose their derivatives)
#   float             active floats are computed in double: values differ
#                     from the original's
here=$(cd "$(dirname "$0")" && pwd)
off=comma,comma-stmt,incdec-value,name-clash,fnptr-lib,init-list-expr,cast-ptr
off=$off,const-split,int-param-active,void-cast,scalar-brace,many-params
off=$off,neg-cast,mixed-logic,fallthrough,opt-p,float
exec sh "$here/difftest.sh" -j 4 -g "--no $off" \
    1 2 3 4 5 6 7 9 10 11 12 13 15 16 18 19 20 21 23 24 27 28 30 31
