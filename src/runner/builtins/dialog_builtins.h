#pragma once
// The dialog built-ins of the interaction family: modal and asynchronous messages, questions,
// text and number input, and the asynchronous login. Every dialog but the login takes the window
// caption as its title.

// show_message, show_question, show_message_async, show_question_async.
void Dialog_RegisterShowRows();
// get_integer, get_integer_async, get_string, get_string_async, get_login_async.
void Dialog_RegisterGetRows();
