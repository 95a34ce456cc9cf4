#pragma once
// The typed items a saved game is written in and read back from: signed and unsigned 32-bit
// integers, signed 16-bit integers, 32- and 64-bit floats, and texts (their bytes and a zero
// byte). A byte buffer lays each item out at its own alignment (io/buffer.h); an in-memory byte
// stream (core/byte_stream.h) lays them out back to back. The record's layout is written once, in
// terms of these items, and whatever holds the bytes decides where each item lands.
#include <cstdint>
#include <string>

class SaveRecordWriter {
public:
    virtual ~SaveRecordWriter() = default;
    virtual void PutS32(int32_t value) = 0;
    virtual void PutU32(uint32_t value) = 0;
    virtual void PutS16(int16_t value) = 0;
    virtual void PutF32(float value) = 0;
    virtual void PutF64(double value) = 0;
    // A null text is written as the empty text.
    virtual void PutText(const char* text) = 0;
};

class SaveRecordReader {
public:
    virtual ~SaveRecordReader() = default;
    // Each read is false, with the out value left alone, when the item does not lie whole inside
    // the bytes; a text must end with its zero byte inside them.
    virtual bool GetS32(int32_t& value) = 0;
    virtual bool GetU32(uint32_t& value) = 0;
    virtual bool GetS16(int16_t& value) = 0;
    virtual bool GetF32(float& value) = 0;
    virtual bool GetF64(double& value) = 0;
    virtual bool GetText(std::string& text) = 0;
    // At least as many bytes as later reads can still take: a bound for counts read ahead of
    // their items.
    virtual int64_t RemainingBytes() const = 0;
    // Where the next read starts, and a return there (for a look at a value before reading it).
    virtual int64_t ReadPlace() const = 0;
    virtual void ReturnTo(int64_t place) = 0;
};

// Reads that stop at the first failure: every later read answers 0 and `ok` stays false.
class SaveRecordIn {
public:
    explicit SaveRecordIn(SaveRecordReader& reader) : m_reader(reader) {}

    bool ok = true;

    SaveRecordReader& Reader() { return m_reader; }
    int64_t RemainingBytes() const { return m_reader.RemainingBytes(); }
    void Fail() { ok = false; }

    int32_t S32() { return Take<int32_t>(&SaveRecordReader::GetS32); }
    uint32_t U32() { return Take<uint32_t>(&SaveRecordReader::GetU32); }
    int16_t S16() { return Take<int16_t>(&SaveRecordReader::GetS16); }
    float F32() { return Take<float>(&SaveRecordReader::GetF32); }
    double F64() { return Take<double>(&SaveRecordReader::GetF64); }
    // A stored flag is true when it is not 0.
    bool Flag() { return S32() != 0; }
    std::string Text() { return Take<std::string>(&SaveRecordReader::GetText); }
    // A count that what remains can hold at `bytesEach` bytes (at least) per item; 0 and a
    // failure for a negative count or one the bytes cannot hold.
    int32_t Count(int64_t bytesEach)
    {
        const int32_t count = S32();
        if (count < 0 || count > RemainingBytes() / bytesEach) Fail();
        return ok ? count : 0;
    }

private:
    template <typename T>
    T Take(bool (SaveRecordReader::*get)(T&))
    {
        T value{};
        if (ok && !(m_reader.*get)(value)) {
            Fail();
            value = T{};
        }
        return ok ? value : T{};
    }

    SaveRecordReader& m_reader;
};
