#pragma once
// The HTTP built-ins: http_get, http_post_string, http_get_file and http_request start a request
// and answer its id at once (-1 for an address that begins with neither "http://" nor "https://");
// the result arrives as asynchronous event 62 with a map of what came back.

// Registers the four rows (part of the file family).
void Http_RegisterBuiltins();
