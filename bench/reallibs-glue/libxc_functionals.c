/* Functionals of three families (LDA exchange, LDA correlation, GGA
   exchange and correlation), unpolarized and spin-polarized, at a few
   densities: tavo's derivative of the energy density rho * zk with
   respect to the density (rho, and sigma for a GGA) against the
   library's own first derivatives, vrho and vsigma, from
   xc_*_exc_vxc and again from xc_*_vxc. Translated as the user's own
   code; deriv_main.c drives it. */
#include <stddef.h>
#include <xc.h>

static const struct {
    const char *name;
    int id, gga, spin;
    double x[5]; /* rho (up, down), then sigma (uu, ud, dd) */
} probs[] = {
    {"lda_x/unpol/0.1", XC_LDA_X, 0, XC_UNPOLARIZED, {0.1}},
    {"lda_x/unpol/3", XC_LDA_X, 0, XC_UNPOLARIZED, {3.0}},
    {"lda_x/pol", XC_LDA_X, 0, XC_POLARIZED, {0.7, 0.2}},
    {"lda_c_pw/unpol/0.1", XC_LDA_C_PW, 0, XC_UNPOLARIZED, {0.1}},
    {"lda_c_pw/unpol/3", XC_LDA_C_PW, 0, XC_UNPOLARIZED, {3.0}},
    {"lda_c_pw/pol", XC_LDA_C_PW, 0, XC_POLARIZED, {0.7, 0.2}},
    {"lda_c_vwn/pol", XC_LDA_C_VWN, 0, XC_POLARIZED, {0.4, 0.3}},
    {"gga_x_pbe/unpol/0.1", XC_GGA_X_PBE, 1, XC_UNPOLARIZED, {0.1, 0.02}},
    {"gga_x_pbe/unpol/3", XC_GGA_X_PBE, 1, XC_UNPOLARIZED, {3.0, 1.5}},
    {"gga_x_pbe/pol", XC_GGA_X_PBE, 1, XC_POLARIZED, {0.7, 0.2, 0.3, 0.05, 0.04}},
    {"gga_x_b88/pol", XC_GGA_X_B88, 1, XC_POLARIZED, {0.7, 0.2, 0.3, 0.05, 0.04}},
    {"gga_c_pbe/unpol", XC_GGA_C_PBE, 1, XC_UNPOLARIZED, {0.5, 0.2}},
    {"gga_c_pbe/pol", XC_GGA_C_PBE, 1, XC_POLARIZED, {0.7, 0.2, 0.3, 0.05, 0.04}},
    {"gga_c_lyp/pol", XC_GGA_C_LYP, 1, XC_POLARIZED, {0.7, 0.2, 0.3, 0.05, 0.04}},
};

int glue_count(void) { return (int) (sizeof probs / sizeof probs[0]); }
const char *glue_name(int k) { return probs[k].name; }
/* Inputs: the densities, then for a GGA the contracted gradients. */
void glue_dims(int k, int *n, int *m)
{
    int nr = probs[k].spin == XC_POLARIZED ? 2 : 1;
    *n = probs[k].gga ? nr + (nr == 2 ? 3 : 1) : nr;
    *m = 1;
}
void glue_x0(int k, double *x)
{
    int n, m, i;
    glue_dims(k, &n, &m);
    for (i = 0; i < n; i++) x[i] = probs[k].x[i];
}
/* f: rho * zk, the energy density; jac: vrho (and vsigma) by
   xc_*_exc_vxc; jac2: the same by xc_*_vxc. */
void glue_eval(int k, const double *x, double *f, double *jac, double *jac2)
{
    xc_func_type func;
    double rho[2], sigma[3], zk[1], vrho[2], vsigma[3];
    int n, m, nr, i;
    glue_dims(k, &n, &m);
    nr = probs[k].spin == XC_POLARIZED ? 2 : 1;
    for (i = 0; i < nr; i++) rho[i] = x[i];
    for (i = nr; i < n; i++) sigma[i - nr] = x[i];
    xc_func_init(&func, probs[k].id, probs[k].spin);
    if (probs[k].gga)
        xc_gga_exc_vxc(&func, 1, rho, sigma, zk, vrho, vsigma);
    else
        xc_lda_exc_vxc(&func, 1, rho, zk, vrho);
    f[0] = zk[0] * (nr == 2 ? rho[0] + rho[1] : rho[0]);
    for (i = 0; i < nr; i++) jac[i] = vrho[i];
    for (i = nr; i < n; i++) jac[i] = vsigma[i - nr];
    if (probs[k].gga)
        xc_gga_vxc(&func, 1, rho, sigma, vrho, vsigma);
    else
        xc_lda_vxc(&func, 1, rho, vrho);
    for (i = 0; i < nr; i++) jac2[i] = vrho[i];
    for (i = nr; i < n; i++) jac2[i] = vsigma[i - nr];
    xc_func_end(&func);
}
