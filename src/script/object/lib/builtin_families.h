#pragma once
// The steps that make the built-in objects, one per family, run in this order by
// JS_InitBuiltinObjects. Each step after the globals stores its constructor (or object) on the
// global object under its name.
void JS_InitFunction();
void JS_InitGlobals();
void JS_InitObject();
void JS_InitArray();
void JS_InitString();
void JS_InitMath();
void JS_InitBoolean();
void JS_InitError();
void JS_InitNumber();
void JS_InitDate();
void JS_InitRegExp();
void JS_InitJSON();
