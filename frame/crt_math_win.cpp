// Windows: the mathematical functions from the system C runtime (msvcrt.dll).
//
// mingw-w64 links its own sin, cos, sincos (which the compiler makes of a
// sin and a cos of one angle), atan2, pow and sqrt ahead of msvcrt's;
// they run on the x87 unit, whose built-in pi has 66 bits, so near a
// multiple of pi/2 (an arc's tangent at a 12-digit PI/2) cos and sin keep
// only about 24 correct bits. These definitions take the link's place and
// call the C runtime's own functions through their import pointers.
extern "C" {

extern double (*__imp_sin)(double);
extern double (*__imp_cos)(double);
extern double (*__imp_atan2)(double, double);
extern double (*__imp_pow)(double, double);
extern double (*__imp_sqrt)(double);

double sin(double x) { return __imp_sin(x); }
double cos(double x) { return __imp_cos(x); }
void sincos(double x, double* s, double* c)
{
    *s = __imp_sin(x);
    *c = __imp_cos(x);
}
double atan2(double y, double x) { return __imp_atan2(y, x); }
double pow(double x, double y) { return __imp_pow(x, y); }
double sqrt(double x) { return __imp_sqrt(x); }

}  // extern "C"
