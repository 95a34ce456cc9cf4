#pragma once
// The script-object runtime as the layers below reach it (core's ObjectRuntimeService): the
// number and text of object values, the white-space test, extensibility, function objects of
// built-ins and the deletion of the objects left at the end of a pass.
class ObjectRuntimeService;

ObjectRuntimeService& JS_ObjectRuntime();
