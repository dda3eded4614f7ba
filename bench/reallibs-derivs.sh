# The hand-coded derivatives of the libraries against tavo's, sourced by
# bench/reallibs. Each derivs_LIB PROJECT prints "compared agreeing" (or
# nothing when the library carries none).

derivs_gsl() { :; }
derivs_cminpack() { :; }
derivs_nlopt() { :; }
derivs_lbfgs() { :; }
