/* A small shared library for the external-call tests. Every function counts its calls and answers
 * a value made from its arguments by position, so a test sees whether each argument arrived in its
 * place and as its declared type: a real argument passes its value, a text argument the number its
 * text reads as (-1000 for no text); argument i weighs 10^i. */
#include <stdio.h>
#include <stdlib.h>

#define R double
#define S const char*

static int g_calls;
static char g_text[64];

static double real_value(double v) { return v; }
static double text_value(const char* text) { return text ? strtod(text, NULL) : -1000.0; }
#define V(x) _Generic((x), double: real_value, const char*: text_value)(x)

#define SUM1(a) (V(a))
#define SUM2(a, b) (V(a) + 10 * V(b))
#define SUM3(a, b, c) (V(a) + 10 * V(b) + 100 * V(c))
#define SUM4(a, b, c, d) (V(a) + 10 * V(b) + 100 * V(c) + 1000 * V(d))

static const char* as_text(double v)
{
    snprintf(g_text, sizeof g_text, "%g", v);
    return g_text;
}

/* real_<shape> answers the value, text_<shape> its text; r is a real argument, s a text. */
#define SHAPE(code, params, sum) \
    double real_##code params;   \
    const char* text_##code params; \
    double real_##code params { ++g_calls; return sum; } \
    const char* text_##code params { ++g_calls; return as_text(sum); }

double real_none(void);
const char* text_none(void);
double real_none(void) { ++g_calls; return 7.0; }
const char* text_none(void) { ++g_calls; return "seven"; }

SHAPE(r, (R a), SUM1(a))
SHAPE(s, (S a), SUM1(a))
SHAPE(rr, (R a, R b), SUM2(a, b))
SHAPE(rs, (R a, S b), SUM2(a, b))
SHAPE(sr, (S a, R b), SUM2(a, b))
SHAPE(ss, (S a, S b), SUM2(a, b))
SHAPE(rrr, (R a, R b, R c), SUM3(a, b, c))
SHAPE(rrs, (R a, R b, S c), SUM3(a, b, c))
SHAPE(rsr, (R a, S b, R c), SUM3(a, b, c))
SHAPE(rss, (R a, S b, S c), SUM3(a, b, c))
SHAPE(srr, (S a, R b, R c), SUM3(a, b, c))
SHAPE(srs, (S a, R b, S c), SUM3(a, b, c))
SHAPE(ssr, (S a, S b, R c), SUM3(a, b, c))
SHAPE(sss, (S a, S b, S c), SUM3(a, b, c))
SHAPE(rrrr, (R a, R b, R c, R d), SUM4(a, b, c, d))
SHAPE(rrrs, (R a, R b, R c, S d), SUM4(a, b, c, d))
SHAPE(rrsr, (R a, R b, S c, R d), SUM4(a, b, c, d))
SHAPE(rrss, (R a, R b, S c, S d), SUM4(a, b, c, d))
SHAPE(rsrr, (R a, S b, R c, R d), SUM4(a, b, c, d))
SHAPE(rsrs, (R a, S b, R c, S d), SUM4(a, b, c, d))
SHAPE(rssr, (R a, S b, S c, R d), SUM4(a, b, c, d))
SHAPE(rsss, (R a, S b, S c, S d), SUM4(a, b, c, d))
SHAPE(srrr, (S a, R b, R c, R d), SUM4(a, b, c, d))
SHAPE(srrs, (S a, R b, R c, S d), SUM4(a, b, c, d))
SHAPE(srsr, (S a, R b, S c, R d), SUM4(a, b, c, d))
SHAPE(srss, (S a, R b, S c, S d), SUM4(a, b, c, d))
SHAPE(ssrr, (S a, S b, R c, R d), SUM4(a, b, c, d))
SHAPE(ssrs, (S a, S b, R c, S d), SUM4(a, b, c, d))
SHAPE(sssr, (S a, S b, S c, R d), SUM4(a, b, c, d))
SHAPE(ssss, (S a, S b, S c, S d), SUM4(a, b, c, d))

/* Above four arguments every argument is a real. */
double reals5(R a, R b, R c, R d, R e);
double reals5(R a, R b, R c, R d, R e)
{
    ++g_calls;
    return a + 10 * b + 100 * c + 1000 * d + 10000 * e;
}
const char* text_reals6(R a, R b, R c, R d, R e, R f);
const char* text_reals6(R a, R b, R c, R d, R e, R f)
{
    ++g_calls;
    return as_text(a + 10 * b + 100 * c + 1000 * d + 10000 * e + 100000 * f);
}
/* Each argument times its position from 1. */
double reals16(R a1, R a2, R a3, R a4, R a5, R a6, R a7, R a8, R a9, R a10, R a11, R a12, R a13, R a14, R a15,
               R a16);
double reals16(R a1, R a2, R a3, R a4, R a5, R a6, R a7, R a8, R a9, R a10, R a11, R a12, R a13, R a14, R a15,
               R a16)
{
    ++g_calls;
    return a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10 + 11 * a11 +
           12 * a12 + 13 * a13 + 14 * a14 + 15 * a15 + 16 * a16;
}

/* No text at all. */
const char* text_null(void);
const char* text_null(void)
{
    ++g_calls;
    return NULL;
}

/* Calls made so far (this one not counted). */
double calls_made(void);
double calls_made(void) { return g_calls; }

/* The runner's entry points, kept from the hand-over. */
typedef void (*MapEventFn)(int, int);
typedef int (*MapFromListFn)(int, ...);
typedef int (*InsertRealFn)(int, const char*, double);
typedef int (*InsertTextFn)(int, const char*, const char*);
static MapEventFn g_mapEvent;
static MapFromListFn g_mapFromList;
static InsertRealFn g_insertReal;
static InsertTextFn g_insertText;
static int g_registered;

void RegisterCallbacks(void* mapEvent, void* mapFromList, void* insertReal, void* insertText);
void RegisterCallbacks(void* mapEvent, void* mapFromList, void* insertReal, void* insertText)
{
    ++g_registered;
    g_mapEvent = (MapEventFn)mapEvent;
    g_mapFromList = (MapFromListFn)mapFromList;
    g_insertReal = (InsertRealFn)insertReal;
    g_insertText = (InsertTextFn)insertText;
}

double registered_count(void);
double registered_count(void) { return g_registered; }

/* Raises event `eventNumber` with a map {"status": 1, "text": "hello", "extra": 2.5, "name": "gel"};
 * a second "status" is refused. Answers the map's index, or -1 without entry points. The insert
 * answers, in order, are kept for inserts_answered. */
static double g_inserts;
double raise_event(R eventNumber);
double raise_event(R eventNumber)
{
    if (!g_mapFromList) return -1;
    int map = g_mapFromList(2, "status", 1.0, (const char*)NULL, "text", 0.0, "hello");
    int first = g_insertReal(map, "extra", 2.5);
    int second = g_insertReal(map, "status", 9.0);
    int third = g_insertText(map, "name", "gel");
    g_inserts = 100 * first + 10 * second + third;
    g_mapEvent(map, (int)eventNumber);
    return map;
}
double inserts_answered(void);
double inserts_answered(void) { return g_inserts; }
