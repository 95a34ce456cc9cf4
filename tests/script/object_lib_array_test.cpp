// Array objects: construction, the length, element writes, and the prototype's methods.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/memory_manager.h"
#include "object_lib_test_support.h"

using namespace object_lib_test;

namespace {

// Runs the script engine's own array constructor and prototype methods through the fixture's
// helpers and compares what comes back. Cells are compared as one text joined with bars, where a
// hole and an undefined value print differently, and script errors as "Kind: message". Where a
// test needs a hole in a particular cell, it writes the cell directly in the array's store. The
// callbacks passed to the iteration and sort methods are plain native functions, so they take
// their settings from globals and leave their records there. A test therefore has to set or clear
// those globals before the call it measures.
class ArrayLib : public ObjectLibTest {
protected:
    static ScriptValue Texts(std::vector<const char*> texts)
    {
        std::vector<ScriptValue> values;
        for (const char* text : texts) values.push_back(Text(text));
        return Array(std::move(values));
    }
    // Takes the real field without checking the value's kind, so the result means something only
    // while the getter answers a number.
    static double Length(const ScriptValue& array) { return Get(array, "length").real; }
    // Calls the length setter, as a write of "length" by a script does.
    static void SetLength(const ScriptValue& array, double n)
    {
        JS_Put(array.object, ScriptValue::MakeReal(n), "length", true);
    }
};

TEST_F(ArrayLib, Construction)
{
    // A single numeric argument is a length, not an element: the array gets three holes.
    ScriptValue three = New("Array", {ScriptValue::MakeReal(3)});
    EXPECT_EQ(Elements(three), "<hole>|<hole>|<hole>");
    EXPECT_EQ(Length(three), 3);
    // The refused lengths are a fraction, a negative, NaN and 2^32, which is one more than an
    // unsigned 32-bit length can hold.
    for (double bad : std::vector<double>{2.5, -1.0, NAN, 4294967296.0}) {
        New("Array", {ScriptValue::MakeReal(bad)});
        EXPECT_EQ(Raised(), "RangeError: NoMessage") << bad;
    }
    // The range check also has to cover a length that arrives as a 64-bit integer instead of a
    // real.
    New("Array", {ScriptValue::MakeInt64(-2)});
    EXPECT_EQ(Raised(), "RangeError: NoMessage");
    // A single text is an element even when it reads as a number, so this makes one cell and not
    // three. Two or more arguments are elements as well, and calling Array without new also
    // constructs.
    EXPECT_EQ(Elements(New("Array", {Text("3")})), "3");
    EXPECT_EQ(Elements(Call("Array", {ScriptValue::MakeReal(1), ScriptValue::MakeReal(2)})), "1|2");
    EXPECT_EQ(Elements(New("Array")), "");
}

TEST_F(ArrayLib, LengthPastTheCellLimitIsRefusedWithoutAllocating)
{
    // Cells for that length would take 64 GB: the refusal comes before any block is asked for.
    const uint64_t heapBefore = MemoryManager::Stats().heapBytes;
    // 2^32 - 1 is a valid length, unlike the 4294967296 refused in the test above, so the error
    // comes from the resize and carries its message.
    New("Array", {ScriptValue::MakeReal(4294967295.0)});
    EXPECT_EQ(Raised(), "RangeError: Unable to resize array");
    // Raising the error may itself allocate, so up to 1 MiB of heap growth is accepted instead of
    // none.
    EXPECT_LT(MemoryManager::Stats().heapBytes, heapBefore + (1u << 20));
    ScriptValue array = Numbers({1, 2});
    // At 16 bytes a cell this length would need 4.8 GB. The refused write must leave the old
    // length and cells as they were.
    SetLength(array, 300000000);
    EXPECT_EQ(Raised(), "RangeError: Unable to resize array");
    EXPECT_EQ(Length(array), 2);
    // The largest allowed size is still made on demand by element writes only.
    JS_Put(array.object, ScriptValue::MakeReal(7), "4294967294", false);
    // Index 4294967294 needs a length of 4294967295, so an element write meets the same limit as a
    // length write and also leaves the length at 2.
    EXPECT_EQ(Raised(), "RangeError: Unable to resize array");
    EXPECT_EQ(Length(array), 2);
}

TEST_F(ArrayLib, ElementWritesAndLength)
{
    ScriptValue array = Array({});
    // Writing index 5 of an empty array makes the length 6 and fills cells 0 to 4 with undefined,
    // not with the holes that constructing by length leaves.
    JS_Put(array.object, ScriptValue::MakeReal(9), "5", false);
    EXPECT_EQ(Length(array), 6);
    EXPECT_EQ(Elements(array), "undefined|undefined|undefined|undefined|undefined|9");
    ScriptValue abc = Texts({"a", "b", "c"});
    SetLength(abc, 1);
    EXPECT_EQ(Elements(abc), "a");
    // Shortening dropped "b" and "c" for good: growing again gives undefined cells, not the old
    // values.
    SetLength(abc, 5);
    EXPECT_EQ(Elements(abc), "a|undefined|undefined|undefined|undefined");
    EXPECT_EQ(Length(abc), 5);
    // Many writes in a row grow the cells by half again each time.
    ScriptValue grown = Array({});
    for (int32_t i = 0; i < 1000; ++i) JS_Put(grown.object, ScriptValue::MakeReal(i), std::to_string(i).c_str(), false);
    EXPECT_EQ(Length(grown), 1000);
    // Growing by half from just under 1000 cells ends near 1500 at most, so the bound of 1600
    // leaves some room for rounding.
    EXPECT_LT(JS_Array_Store(grown.object)->SlotCapacity(), 1600);
    // A name that is not a whole number is an ordinary property.
    JS_Put(array.object, ScriptValue::MakeReal(1), "x1", false);
    EXPECT_EQ(Get(array, "x1").real, 1);
    EXPECT_EQ(Length(array), 6);
}

TEST_F(ArrayLib, LengthWriteReadsItsValueAsAnUnsignedNumberArgument)
{
    ScriptValue texts = Texts({"a", "b", "c"});
    // The text "2" is converted to the number 2 and cuts the array to two elements, with no error
    // reported.
    JS_Put(texts.object, Text("2"), "length", true);
    EXPECT_EQ(Elements(texts), "a|b");
    EXPECT_TRUE(errors.Texts().empty());
    // A value that is no number, text or object is the wrong kind for the length.
    JS_Put(texts.object, ScriptValue::MakeUndefined(), "length", true);
    // This failure is looked for in the fixture's error list, not through Raised() as the range
    // errors are.
    EXPECT_TRUE(errors.Has("incorrect type (5) expecting a Number (QMGU32)"));
}

TEST_F(ArrayLib, IsArray)
{
    EXPECT_EQ(Static("Array", "isArray", {Array({})}).real, 1);
    // Standard JavaScript answers true for Array.prototype itself. Here the answer is false, and
    // scripts can see the difference.
    EXPECT_EQ(Static("Array", "isArray", {ObjectValue(JSRuntime_Get().arrayPrototype)}).real, 0);
    EXPECT_EQ(Static("Array", "isArray", {ScriptValue::MakeReal(1)}).real, 0);
}

TEST_F(ArrayLib, JoinAndToString)
{
    ScriptValue mixed = Array({ScriptValue::MakeUndefined(), ScriptValue::MakeNull(), ScriptValue::MakeReal(1)});
    // Undefined and null join as empty text but keep their separators: two empty texts, then 1,
    // give "--1".
    EXPECT_EQ(Str(Method(mixed, "join", {Text("-")})), "--1");
    ScriptValue holed = New("Array", {ScriptValue::MakeReal(3)});
    JS_Put(holed.object, ScriptValue::MakeReal(1), "0", false);
    JS_Put(holed.object, ScriptValue::MakeReal(3), "2", false);
    // Cell 1 is made a hole directly in the store, so the test does not depend on what the two
    // element writes did to the cell between them.
    QMObjectBase* store = JS_Array_Store(holed.object);
    *store->GetSlot(1) = ScriptValue::MakeUnset();
    // A hole is left out together with its separator, while an undefined element would keep its
    // place. Standard JavaScript gives "1,,3" here.
    EXPECT_EQ(Str(Method(holed, "join")), "1,3");
    EXPECT_EQ(Str(Method(Numbers({1, 2}), "toString")), "1,2");
    EXPECT_EQ(Str(Method(Numbers({}), "join")), "");
}

TEST_F(ArrayLib, Concat)
{
    ScriptValue holed = New("Array", {ScriptValue::MakeReal(2)});
    JS_Put(holed.object, ScriptValue::MakeReal(3), "1", false);
    *JS_Array_Store(holed.object)->GetSlot(0) = ScriptValue::MakeUnset();
    // Array arguments are spread and the hole in cell 0 of the second one is dropped, so the
    // result has four cells and not five.
    ScriptValue joined = Method(Numbers({1}), "concat", {Numbers({2}), holed, ScriptValue::MakeReal(4)});
    EXPECT_EQ(Elements(joined), "1|2|3|4");
    // Elements prints a number and its text alike, so only the cell's kind shows that the 4 was
    // converted.
    EXPECT_TRUE(JS_Array_Store(joined.object)->GetSlot(3)->Is(ValueKind::String)) << "a number is added as its text";
}

TEST_F(ArrayLib, PopPushShiftUnshift)
{
    ScriptValue empty = Array({});
    // Taking from an empty array answers undefined, and the length must stay 0 instead of dropping
    // below it.
    EXPECT_TRUE(Method(empty, "pop").Is(ValueKind::Undefined));
    EXPECT_EQ(Length(empty), 0);
    EXPECT_TRUE(Method(empty, "shift").Is(ValueKind::Undefined));
    EXPECT_EQ(Length(empty), 0);

    ScriptValue array = Numbers({1, 2});
    // push and unshift answer the new length, while pop and shift answer the element they removed.
    EXPECT_EQ(Method(array, "push", {ScriptValue::MakeReal(3), ScriptValue::MakeReal(4)}).real, 4);
    EXPECT_EQ(Elements(array), "1|2|3|4");
    EXPECT_EQ(Method(array, "pop").real, 4);
    EXPECT_EQ(Elements(array), "1|2|3");
    EXPECT_EQ(Method(array, "shift").real, 1);
    EXPECT_EQ(Elements(array), "2|3");

    ScriptValue texts = Texts({"c", "d"});
    EXPECT_EQ(Method(texts, "unshift", {Text("a"), Text("b")}).real, 4);
    EXPECT_EQ(Elements(texts), "a|b|c|d");
    Method(texts, "unshift", {Text("z")});
    EXPECT_EQ(Elements(texts), "z|a|b|c|d") << "every string stays readable at its new index";
    // unshift refuses an ordinary object as its this value, whereas push accepts one, as the next
    // test shows.
    CallWith(JS_NewOrdinaryObject(), Get(ObjectValue(JSRuntime_Get().arrayPrototype), "unshift"), {ScriptValue::MakeReal(1)});
    EXPECT_EQ(Raised(), "TypeError: NoMessage");
}

TEST_F(ArrayLib, PushOnAnArrayLikeObject)
{
    QMObjectBase* object = JS_NewOrdinaryObject();
    object->SetPropertyReal("length", 1, 7);
    ScriptValue push = Get(ObjectValue(JSRuntime_Get().arrayPrototype), "push");
    // push reads the object's length of 1, writes 8 under the name "1" and stores the length 2,
    // all as ordinary properties.
    EXPECT_EQ(CallWith(object, push, {ScriptValue::MakeReal(8)}).real, 2);
    EXPECT_EQ(Get(ObjectValue(object), "1").real, 8);
    EXPECT_EQ(Get(ObjectValue(object), "length").real, 2);
}

TEST_F(ArrayLib, ReverseSliceSplice)
{
    ScriptValue array = Numbers({1, 2, 3, 4, 5});
    Method(array, "reverse");
    EXPECT_EQ(Elements(array), "5|4|3|2|1");
    // A negative start counts from the end: 5 - 2 = 3, so cells 3 and 4 are copied. The end index
    // is exclusive, and a start beyond the end gives an empty array.
    EXPECT_EQ(Elements(Method(array, "slice", {ScriptValue::MakeReal(-2)})), "2|1");
    EXPECT_EQ(Elements(Method(array, "slice", {ScriptValue::MakeReal(1), ScriptValue::MakeReal(3)})), "4|3");
    EXPECT_EQ(Elements(Method(array, "slice", {ScriptValue::MakeReal(4), ScriptValue::MakeReal(1)})), "");

    ScriptValue letters = Texts({"a", "b", "c"});
    ScriptValue removed = Method(letters, "splice", {ScriptValue::MakeReal(1), ScriptValue::MakeReal(1), Text("x")});
    EXPECT_EQ(Elements(removed), "b");
    EXPECT_EQ(Elements(letters), "a|x|c");
    // With nothing deleted and two texts inserted at index 1, "x" and "c" have to move up by two
    // cells.
    Method(letters, "splice", {ScriptValue::MakeReal(1), ScriptValue::MakeReal(0), Text("p"), Text("q")});
    EXPECT_EQ(Elements(letters), "a|p|q|x|c");
    // The start is 5 - 2 = 3, and the count of 9 is cut to the two elements that remain.
    EXPECT_EQ(Elements(Method(letters, "splice", {ScriptValue::MakeReal(-2), ScriptValue::MakeReal(9)})), "x|c");
    EXPECT_EQ(Elements(letters), "a|p|q");
    // Standard JavaScript would delete everything from index 1 when the count is left out. Here a
    // missing count is zero.
    EXPECT_EQ(Elements(Method(letters, "splice", {ScriptValue::MakeReal(1)})), "") << "no count deletes nothing";
    EXPECT_EQ(Elements(letters), "a|p|q");
}

TEST_F(ArrayLib, Searching)
{
    ScriptValue array = Numbers({1, NAN, 1});
    // Matching is strict: NaN does not equal itself, and the text "1" is not the number 1. A start
    // of -1 finds nothing in either direction, although standard JavaScript would count it from
    // the end and find the 1 in cell 2. A start of 10 for lastIndexOf is cut to the last cell.
    const struct {
        const char* method;
        std::vector<ScriptValue> arguments;
        double expected;
    } cases[] = {
        {"indexOf", {ScriptValue::MakeReal(1)}, 0},
        {"indexOf", {ScriptValue::MakeReal(1), ScriptValue::MakeReal(1)}, 2},
        {"indexOf", {ScriptValue::MakeReal(NAN)}, -1},
        {"indexOf", {Text("1")}, -1},
        {"indexOf", {ScriptValue::MakeReal(1), ScriptValue::MakeReal(-1)}, -1},
        {"lastIndexOf", {ScriptValue::MakeReal(1)}, 2},
        {"lastIndexOf", {ScriptValue::MakeReal(1), ScriptValue::MakeReal(1)}, 0},
        {"lastIndexOf", {ScriptValue::MakeReal(1), ScriptValue::MakeReal(-1)}, -1},
        {"lastIndexOf", {ScriptValue::MakeReal(1), ScriptValue::MakeReal(10)}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Method(array, c.method, c.arguments).real, c.expected) << c.method;
    EXPECT_EQ(Method(Array({}), "lastIndexOf", {ScriptValue::MakeReal(1)}).real, -1);
}

// Callbacks of the iteration tests: each records its calls.
std::vector<std::string> Calls;
// Record answers true for values strictly above this, which lets one callback serve as the
// predicate for every, some and filter.
double Threshold = 0;
// Makes Record raise when the element's value is 2, whatever its index.
bool RaiseAt2 = false;
void Record(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    std::string call;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            call += ",";
        call += arguments[i].Is(ValueKind::Object) ? std::string("<array>") : std::to_string(static_cast<int>(arguments[i].real));
    }
    // The call is recorded before the raise, so the call that raises is counted too.
    Calls.push_back(call);
    if (RaiseAt2 && count > 0 && arguments[0].real == 2) {
        RaiseCaught("stop");
        return;
    }
    result.SetBool(count > 0 && arguments[0].real > Threshold);
}
// Reads the accumulator and the element without checking the count, so it needs at least two
// arguments. The recorded text shows whether the array came as the fourth.
void Add(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    Calls.push_back(std::to_string(count) + (count > 3 && arguments[3].Is(ValueKind::Object) ? "+array" : ""));
    result.SetReal(arguments[0].real + arguments[1].real);
}
void Double(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    result.SetReal(arguments[0].real * 2);
}

TEST_F(ArrayLib, Iteration)
{
    ScriptValue record = ObjectValue(JS_NewCppFunction(Record, 0, false));
    ScriptValue numbers = Numbers({1, 2, 3});
    Calls.clear();
    Threshold = 0;
    RaiseAt2 = false;
    EXPECT_EQ(Method(numbers, "every", {record}).real, 1);
    // The callback receives the value, its index and the array, in that order.
    EXPECT_EQ(Calls, (std::vector<std::string>{"1,0,<array>", "2,1,<array>", "3,2,<array>"}));
    // With the threshold at 1, the first element fails because 1 > 1 is false. So every ends after
    // one call, some succeeds at 2, and filter keeps 2 and 3.
    Threshold = 1;
    Calls.clear();
    EXPECT_EQ(Method(numbers, "every", {record}).real, 0);
    EXPECT_EQ(Calls.size(), 1u) << "every stops at the first false";
    EXPECT_EQ(Method(numbers, "some", {record}).real, 1);
    EXPECT_EQ(Elements(Method(numbers, "filter", {record})), "2|3");
    // On an empty array, every is true and some is false.
    EXPECT_EQ(Method(Array({}), "every", {record}).real, 1);
    EXPECT_EQ(Method(Array({}), "some", {record}).real, 0);

    // Holes are not visited: forEach makes no call, and map copies them as holes while keeping the
    // length of 3.
    ScriptValue holes = New("Array", {ScriptValue::MakeReal(3)});
    Calls.clear();
    Method(holes, "forEach", {record});
    EXPECT_TRUE(Calls.empty());
    ScriptValue mapped = Method(holes, "map", {record});
    EXPECT_EQ(Elements(mapped), "<hole>|<hole>|<hole>");
    ScriptValue doubled = Method(numbers, "map", {ObjectValue(JS_NewCppFunction(Double, 0, false))});
    EXPECT_EQ(Elements(doubled), "2|4|6");

    // A raise stops forEach after that element.
    RaiseAt2 = true;
    Calls.clear();
    Method(numbers, "forEach", {record});
    EXPECT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Raised(), "TypeError: stop");
    RaiseAt2 = false;

    Method(numbers, "forEach", {ScriptValue::MakeReal(1)});
    EXPECT_EQ(Raised(), "TypeError: Could not call comparison function from Array.prototype.forEach");
    // A missing callback is refused like one that is not a function, and the message names the
    // method that was called.
    Method(numbers, "map");
    EXPECT_EQ(Raised(), "TypeError: Could not call comparison function from Array.prototype.map");
}

TEST_F(ArrayLib, Reduction)
{
    ScriptValue add = ObjectValue(JS_NewCppFunction(Add, 0, false));
    ScriptValue numbers = Numbers({1, 2, 3});
    Calls.clear();
    // Without a start value the first element becomes the accumulator, so three elements take two
    // calls: 1 + 2 = 3, then 3 + 3 = 6. Starting from 10 takes three calls and gives 16.
    EXPECT_EQ(Method(numbers, "reduce", {add}).real, 6);
    EXPECT_EQ(Calls, (std::vector<std::string>{"4+array", "4+array"}));
    Calls.clear();
    EXPECT_EQ(Method(numbers, "reduce", {add, ScriptValue::MakeReal(10)}).real, 16);
    EXPECT_EQ(Calls.size(), 3u);
    EXPECT_EQ(Method(numbers, "reduceRight", {add}).real, 6);
    // With no elements and no start value there is nothing to answer, so reduce raises.
    Method(Array({}), "reduce", {add});
    EXPECT_EQ(Raised(), "TypeError: NoMessage");
    Method(numbers, "reduceRight");
    EXPECT_EQ(Raised(), "TypeError: Could not call comparison function from Array.prototype.reduceRight");
}

double ComparatorAnswer = 0;
int32_t ComparatorCalls = 0;
// The lowest and highest native frame the comparator was called in.
uintptr_t ComparatorLowestFrame = UINTPTR_MAX;
uintptr_t ComparatorHighestFrame = 0;
void Constant(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ++ComparatorCalls;
    // The address of this function's own stack frame shows how deep the sort was when it called
    // the comparator.
    const uintptr_t frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    ComparatorLowestFrame = std::min(ComparatorLowestFrame, frame);
    ComparatorHighestFrame = std::max(ComparatorHighestFrame, frame);
    result.SetReal(ComparatorAnswer);
}
void Ascending(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    result.SetReal(arguments[0].real - arguments[1].real);
}
void Raising(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*) { RaiseCaught("compare"); }

TEST_F(ArrayLib, SortDefaultOrder)
{
    ScriptValue numbers = Numbers({10, 9, 1});
    // sort works in place and answers the same array object, not a copy.
    EXPECT_EQ(Method(numbers, "sort").object, numbers.object);
    // Without a comparator the numbers are ordered by their text, so "10" comes before "9".
    EXPECT_EQ(Elements(numbers), "1|10|9");
    ScriptValue withUndefined = Array({ScriptValue::MakeUndefined(), ScriptValue::MakeReal(2), ScriptValue::MakeReal(1)});
    Method(withUndefined, "sort");
    EXPECT_EQ(Elements(withUndefined), "1|2|undefined");
}

TEST_F(ArrayLib, SortWithComparator)
{
    ScriptValue numbers = Numbers({5, 3, 9, 1, 7, 2});
    Method(numbers, "sort", {ObjectValue(JS_NewCppFunction(Ascending, 0, false))});
    EXPECT_EQ(Elements(numbers), "1|2|3|5|7|9");
    // The answer is truncated toward zero first: 0.5 and -0.9 say "equal" and nothing moves; -1 says
    // "less" and the second element goes before the pivot. Its sign counts beyond the 32-bit range
    // too (a - b for times in milliseconds), and NaN says "equal".
    const std::pair<double, const char*> answers[] = {{0.5, "1|2"}, {-0.9, "1|2"}, {-1.0, "2|1"},
                                                      {3e9, "1|2"},  {-3e9, "2|1"}, {NAN, "1|2"}};
    // For {1, 2} the pivot is cell (0 + 1) / 2 = 0, so the comparator is asked about 2 against 1,
    // and "less" puts 2 first. Wrapped to 32 bits, 3e9 would become -1294967296 and turn the order
    // round, which is why the sign has to be taken from the full value.
    for (const auto& [answer, order] : answers) {
        ComparatorAnswer = answer;
        ScriptValue same = Numbers({1, 2});
        Method(same, "sort", {ObjectValue(JS_NewCppFunction(Constant, 0, false))});
        EXPECT_EQ(Elements(same), order) << answer;
    }
    Method(numbers, "sort", {ScriptValue::MakeReal(3)});
    EXPECT_EQ(Raised(), "TypeError: Could not call comparison function from Array.prototype.sort");
    // An error raised by the comparator ends the sort, and the call then answers undefined instead
    // of the array.
    ScriptValue answer = Method(numbers, "sort", {ObjectValue(JS_NewCppFunction(Raising, 0, false))});
    EXPECT_EQ(Raised(), "TypeError: compare");
    EXPECT_TRUE(answer.Is(ValueKind::Undefined));
}

// The pairs the comparator is asked about, in order.
std::vector<std::pair<double, double>> ComparedPairs;
void RecordingAscending(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    ComparedPairs.emplace_back(arguments[0].real, arguments[1].real);
    result.SetReal(arguments[0].real - arguments[1].real);
}

// The quicksort as the sort is defined: the pivot moved to the front, the smaller values gathered
// behind it, then the part below the pivot sorted before the part above it.
void ReferenceSort(std::vector<double>& cells, int64_t lo, int64_t hi, std::vector<std::pair<double, double>>& pairs)
{
    // Covers the empty range as well as a single cell: when no value is below the pivot, the lower
    // part runs from lo to lo - 1. That can be -1, so the bounds are signed.
    if (lo >= hi)
        return;
    // The middle cell is the pivot, so input that is already sorted splits about evenly: for 1 to
    // 8 it is cell 3, with three values below it and four above.
    std::swap(cells[size_t(lo)], cells[size_t((lo + hi) / 2)]);
    // During the loop, cells lo + 1 to last are below the pivot, and cells last + 1 to i - 1 are
    // not.
    int64_t last = lo;
    for (int64_t i = lo + 1; i <= hi; ++i) {
        // The element is the first argument and the pivot the second. The pair is noted before the
        // swap, while both are still in their places.
        pairs.emplace_back(cells[size_t(i)], cells[size_t(lo)]);
        if (cells[size_t(i)] - cells[size_t(lo)] < 0)
            std::swap(cells[size_t(++last)], cells[size_t(i)]);
    }
    // Cell last holds the last of the smaller values, or the pivot itself if there are none, so
    // this swap puts the pivot between the two parts in its final place.
    std::swap(cells[size_t(lo)], cells[size_t(last)]);
    ReferenceSort(cells, lo, last - 1, pairs);
    ReferenceSort(cells, last + 1, hi, pairs);
}

// A comparator with side effects sees the comparisons in the order of that definition: the lower
// part of each partition first, whichever part is the larger.
TEST_F(ArrayLib, SortAsksTheComparatorInTheOrderOfItsPartitions)
{
    // In the first input the pivot is the 2 in cell 5, which leaves two values below it and nine
    // above.
    const std::vector<std::vector<double>> inputs = {
        {5, 3, 9, 1, 7, 2, 8, 6, 4, 0, 11, 10}, {1, 2, 3, 4, 5, 6, 7, 8}, {9, 0, 8, 1, 7, 2, 6, 3, 5, 4, 12, 13, 14}};
    for (const std::vector<double>& input : inputs) {
        std::vector<double> cells = input;
        std::vector<std::pair<double, double>> expected;
        ReferenceSort(cells, 0, int64_t(cells.size()) - 1, expected);
        ComparedPairs.clear();
        ScriptValue numbers = Numbers(input);
        Method(numbers, "sort", {ObjectValue(JS_NewCppFunction(RecordingAscending, 0, false))});
        // The whole sequence is compared, so an extra, missing or reordered comparison fails even
        // if the numbers end up sorted.
        EXPECT_EQ(ComparedPairs, expected) << input.size() << " values";
    }
}

TEST_F(ArrayLib, SortWithAComparatorThatIsNoOrderEnds)
{
    // Always "less": the partitions are as uneven as they can be, and the sort still ends after
    // a quadratic number of calls without deepening the stack by the array's size: the frames of
    // every call of the comparator lie within a few kilobytes of each other, where a sort that
    // recursed into each part would have gone 3000 levels deep.
    std::vector<double> values;
    // The values do not affect the sort, since the comparator ignores its arguments.
    for (int32_t i = 0; i < 3000; ++i) values.push_back(i % 7);
    ScriptValue array = Numbers(values);
    ComparatorAnswer = -1;
    ComparatorCalls = 0;
    // Earlier sorts leave their frames here. Starting the lowest at the maximum and the highest at
    // 0 lets the first call set both.
    ComparatorLowestFrame = UINTPTR_MAX;
    ComparatorHighestFrame = 0;
    Method(array, "sort", {ObjectValue(JS_NewCppFunction(Constant, 0, false))});
    EXPECT_EQ(Raised(), "");
    // Also guards the stack check below: with no calls, 0 - UINTPTR_MAX wraps to 1 and that check
    // would pass without measuring anything.
    EXPECT_GT(ComparatorCalls, 0);
    // Each partition puts all other cells below the pivot, so the calls add up to 2999 + 2998 +
    // ... + 1 = 4498500, just under the bound of 4500000.
    EXPECT_LE(ComparatorCalls, 3000 * 3000 / 2);
    EXPECT_EQ(Length(array), 3000);
    // Spread over 3000 levels, 16384 bytes would be about 5 bytes a level, less than one return
    // address takes on a 64-bit machine, so recursion that deep cannot pass.
    EXPECT_LT(ComparatorHighestFrame - ComparatorLowestFrame, uintptr_t(16384)) << "the stack grew with the array";
}

}  // namespace
