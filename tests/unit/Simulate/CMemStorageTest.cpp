/*
 * Tests of the in-memory IStorage made by CreateMemStorage and CreateMemStorageA. They cover
 * creating, opening, replacing, destroying, renaming, enumerating and copying streams and
 * sub-storages, along with Stat, reference counts and global-memory locks on its streams. The
 * helpers build elements with one mode, read a stream's whole contents without moving its
 * position, and flatten a storage tree into one string, so most tests compare a whole tree in a
 * single check. Each test builds its own root storage, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Simulate/CMemStorage.h"
#include "Simulate/KHGlobalLock.h"
#include "platform/task_memory.h"
#include "platform/text.h"
#include "support/UnseekableStream.h"
#include "utility/StreamHelpers.h"

namespace {

// Every create and open here uses this one mode, so the tests show how the storage treats names
// that already exist under STGM_CREATE, not how it treats different modes.
constexpr DWORD kMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

// EXPECT_EQ is used rather than ASSERT_EQ because gtest's ASSERT macros only work in functions
// returning void; on failure the test is marked failed and an empty ComPtr is returned.
ComPtr<IStorage> NewStorage(const char16_t* name = u"root") {
    ComPtr<IStorage> storage;
    EXPECT_EQ(CreateMemStorage(name, storage.Put()), S_OK);
    return storage;
}

// Text is written only when the stream exists and the text is non-empty, so an empty text just
// creates the element. The write leaves the position at the end of the text, for example 3 after
// "abc".
ComPtr<IStream> MakeStream(IStorage* storage, const char16_t* name, const std::string& text) {
    ComPtr<IStream> stream;
    EXPECT_EQ(storage->CreateStream(name, kMode, 0, 0, stream.Put()), S_OK);
    if (stream && !text.empty()) {
        EXPECT_EQ(stream->Write(text.data(), static_cast<ULONG>(text.size()), nullptr), S_OK);
    }
    return stream;
}

ComPtr<IStorage> MakeStorage(IStorage* storage, const char16_t* name) {
    ComPtr<IStorage> child;
    EXPECT_EQ(storage->CreateStorage(name, kMode, 0, 0, child.Put()), S_OK);
    return child;
}

// All bytes of a stream; its position is left alone.
std::string Contents(IStream* stream) {
    // The position is saved and restored so tests can check positions after reading contents, as
    // the CopyTo test does with position 3.
    const std::uint64_t position = GetStreamPosition(stream);
    // The buffer is sized from the stream's length; the count actually read is not checked.
    std::string text(static_cast<std::size_t>(GetStreamSize(stream)), '\0');
    RewindStream(stream);
    ULONG read = 0;
    stream->Read(text.data(), static_cast<ULONG>(text.size()), &read);
    SetStreamPosition(stream, position);
    return text;
}

// The tree below a storage as text: "name=contents" for streams,
// "name{...}" for storages, in enumeration order.
std::string Tree(IStorage* storage) {
    std::string out;
    ComPtr<IEnumSTATSTG> records;
    EXPECT_EQ(storage->EnumElements(0, nullptr, 0, records.Put()), S_OK);
    STATSTG record{};
    // Records are fetched one at a time; the loop ends when Next stops returning S_OK, or at once
    // if EnumElements failed and left records null. A root holding stream s with "x" and an empty
    // storage sub gives "s=x;sub{}".
    while (records && records->Next(1, &record, nullptr) == S_OK) {
        // The name is copied before the record's task-memory name is freed at the end of the
        // iteration.
        const std::u16string name = record.pwcsName;
        out += Utf16ToUtf8(name);
        if (record.type == STGTY_STREAM) {
            ComPtr<IStream> stream;
            EXPECT_EQ(storage->OpenStream(name.c_str(), nullptr, kMode, 0, stream.Put()), S_OK);
            out += "=" + Contents(stream.Get()) + ";";
        } else {
            ComPtr<IStorage> child;
            // Sub-storages recurse, so nesting shows as nested braces.
            EXPECT_EQ(storage->OpenStorage(name.c_str(), nullptr, kMode, nullptr, 0, child.Put()), S_OK);
            out += "{" + Tree(child.Get()) + "}";
        }
        CoTaskMemFree(record.pwcsName);
    }
    return out;
}

std::u16string StatName(IStorage* storage) {
    STATSTG record{};
    EXPECT_EQ(storage->Stat(&record, STATFLAG_DEFAULT), S_OK);
    // A null name maps to "(null)", which keeps a missing name apart from an empty one.
    std::u16string name = record.pwcsName ? record.pwcsName : u"(null)";
    CoTaskMemFree(record.pwcsName);
    return name;
}

// References held on object, other than the caller's own.
ULONG OtherReferences(IUnknown* object) {
    // Release returns the count after it runs, which equals the count before the AddRef;
    // subtracting 1 removes the caller's own reference. If a storage and the caller both hold a
    // stream, Release returns 2 and the result is 1.
    object->AddRef();
    return object->Release() - 1;
}

// CreateStream on an existing stream name gives back the same object rather than a new one, with
// its length cut to 0 and its position reset.
TEST(CMemStorage, CreateStreamTwiceGivesTheSameStreamEmptiedAndRewound) {
    auto root = NewStorage();
    auto first = MakeStream(root.Get(), u"key", "0123456789");
    ComPtr<IStream> second;
    ASSERT_EQ(root->CreateStream(u"key", kMode, 0, 0, second.Put()), S_OK);
    EXPECT_EQ(second.Get(), first.Get());
    EXPECT_EQ(GetStreamSize(second.Get()), 0u);
    EXPECT_EQ(GetStreamPosition(second.Get()), 0u);
}

TEST(CMemStorage, OpensStreamsRewoundAndOnlyStreams) {
    auto root = NewStorage();
    auto written = MakeStream(root.Get(), u"s", "abc");
    MakeStorage(root.Get(), u"sub");
    ComPtr<IStream> opened;
    ASSERT_EQ(root->OpenStream(u"s", nullptr, kMode, 0, opened.Put()), S_OK);
    EXPECT_EQ(opened.Get(), written.Get());
    EXPECT_EQ(GetStreamPosition(opened.Get()), 0u);
    EXPECT_EQ(Contents(opened.Get()), "abc");
    // The three names are a missing name, a name that belongs to a storage, and a name that
    // differs only in case, so lookup is case-sensitive and kind-specific.
    for (const char16_t* name : {u"absent", u"sub", u"S"}) {
        // The out pointer is preset to a non-null value, so the check after the call shows that a
        // failed open clears it.
        IStream* stream = opened.Get();
        EXPECT_EQ(root->OpenStream(name, nullptr, kMode, 0, &stream), STG_E_FILENOTFOUND);
        EXPECT_EQ(stream, nullptr);
    }
    // A null name or a null out pointer is refused with STG_E_INVALIDPOINTER.
    EXPECT_EQ(root->OpenStream(nullptr, nullptr, kMode, 0, opened.Put()), STG_E_INVALIDPOINTER);
    EXPECT_EQ(root->OpenStream(u"s", nullptr, kMode, 0, nullptr), STG_E_INVALIDPOINTER);
    EXPECT_EQ(root->CreateStream(nullptr, kMode, 0, 0, opened.Put()), STG_E_INVALIDPOINTER);
}

TEST(CMemStorage, CreateStorageOfAnExistingStorageKeepsItsContents) {
    auto root = NewStorage();
    auto sub = MakeStorage(root.Get(), u"sub");
    MakeStream(sub.Get(), u"inner", "data");
    ComPtr<IStorage> again;
    // Unlike CreateStream, CreateStorage on an existing storage keeps its contents and returns the
    // same object.
    ASSERT_EQ(root->CreateStorage(u"sub", kMode, 0, 0, again.Put()), S_OK);
    EXPECT_EQ(again.Get(), sub.Get());
    EXPECT_EQ(Tree(again.Get()), "inner=data;");
    ComPtr<IStorage> opened;
    ASSERT_EQ(root->OpenStorage(u"sub", nullptr, kMode, nullptr, 0, opened.Put()), S_OK);
    EXPECT_EQ(opened.Get(), sub.Get());
    MakeStream(root.Get(), u"s", "x");
    for (const char16_t* name : {u"absent", u"s"}) {
        // The out pointer is preset non-null again, to show that failure writes null.
        IStorage* storage = opened.Get();
        EXPECT_EQ(root->OpenStorage(name, nullptr, kMode, nullptr, 0, &storage), STG_E_FILENOTFOUND);
        EXPECT_EQ(storage, nullptr);
    }
}

TEST(CMemStorage, ANameHoldsOneElement) {
    auto root = NewStorage();
    MakeStream(root.Get(), u"a", "stream");
    MakeStorage(root.Get(), u"a");  // replaces the stream
    EXPECT_EQ(Tree(root.Get()), "a{}");
    MakeStream(root.Get(), u"a", "back");  // replaces the storage
    EXPECT_EQ(Tree(root.Get()), "a=back;");
}

// Elements are listed by UTF-16 code unit value, not by case-insensitive order: 'B' (0x42) comes
// before 'a' (0x61) and 'b', and U+00E9 comes last.
TEST(CMemStorage, EnumeratesInNameOrder) {
    auto root = NewStorage();
    MakeStream(root.Get(), u"b", "12345");
    MakeStorage(root.Get(), u"a");
    MakeStream(root.Get(), u"B", "");
    MakeStream(root.Get(), u"\u00e9", "x");
    ComPtr<IEnumSTATSTG> records;
    ASSERT_EQ(root->EnumElements(0, nullptr, 0, records.Put()), S_OK);
    STATSTG batch[6] = {};
    ULONG fetched = 0;
    // Asking for 6 records when 4 exist returns S_FALSE with fetched set to 4.
    ASSERT_EQ(records->Next(6, batch, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 4u);
    const std::u16string names[] = {u"B", u"a", u"b", u"\u00e9"};  // code unit by code unit
    const DWORD types[] = {STGTY_STREAM, STGTY_STORAGE, STGTY_STREAM, STGTY_STREAM};
    // cbSize is the stream length for streams and 0 for storages.
    const std::uint64_t sizes[] = {0, 0, 5, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::u16string(batch[i].pwcsName), names[i]);
        EXPECT_EQ(batch[i].type, types[i]);
        EXPECT_EQ(batch[i].cbSize, sizes[i]);
        CoTaskMemFree(batch[i].pwcsName);
    }
    // At the end, Next returns S_FALSE.
    EXPECT_EQ(records->Next(1, batch, nullptr), S_FALSE);
    // Asking for more than one record with a null fetched pointer is refused with E_POINTER.
    EXPECT_EQ(records->Next(2, batch, nullptr), E_POINTER);
    ASSERT_EQ(records->Reset(), S_OK);
    // After Reset, Skip(3) moves past B, a and b; the clone made next starts before U+00E9.
    EXPECT_EQ(records->Skip(3), S_OK);
    ComPtr<IEnumSTATSTG> clone;
    ASSERT_EQ(records->Clone(clone.Put()), S_OK);
    // Only one record is left, so skipping 2 returns S_FALSE.
    EXPECT_EQ(records->Skip(2), S_FALSE);
    // The clone is independent and starts where its original stood.
    ASSERT_EQ(clone->Next(1, batch, &fetched), S_OK);
    EXPECT_EQ(std::u16string(batch[0].pwcsName), u"\u00e9");
    CoTaskMemFree(batch[0].pwcsName);
    // The enumeration is a snapshot: later changes do not show in it.
    ComPtr<IEnumSTATSTG> snapshot;
    ASSERT_EQ(root->EnumElements(0, nullptr, 0, snapshot.Put()), S_OK);
    ASSERT_EQ(root->DestroyElement(u"b"), S_OK);
    // The snapshot was taken before "b" was destroyed, so all 4 records can still be skipped.
    EXPECT_EQ(snapshot->Skip(4), S_OK);
}

TEST(CMemStorage, DestroysElements) {
    auto root = NewStorage();
    auto held = MakeStream(root.Get(), u"s", "kept");
    MakeStorage(root.Get(), u"sub");
    ASSERT_EQ(root->DestroyElement(u"s"), S_OK);
    ASSERT_EQ(root->DestroyElement(u"sub"), S_OK);
    EXPECT_EQ(Tree(root.Get()), "");
    EXPECT_EQ(root->DestroyElement(u"s"), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->DestroyElement(nullptr), STG_E_INVALIDPOINTER);
    // The storage let go of the stream; its other holder still has it.
    EXPECT_EQ(OtherReferences(held.Get()), 0u);
    EXPECT_EQ(Contents(held.Get()), "kept");
}

TEST(CMemStorage, RenamesElements) {
    auto root = NewStorage();
    MakeStream(root.Get(), u"s", "one");
    MakeStream(root.Get(), u"t", "two");
    auto sub = MakeStorage(root.Get(), u"sub");
    ASSERT_EQ(root->RenameElement(u"s", u"u"), S_OK);
    // After the rename, u is listed in name order after t.
    EXPECT_EQ(Tree(root.Get()), "sub{}t=two;u=one;");
    ASSERT_EQ(root->RenameElement(u"u", u"t"), S_OK);  // replaces the element of the new name
    EXPECT_EQ(Tree(root.Get()), "sub{}t=one;");
    EXPECT_EQ(root->RenameElement(u"absent", u"x"), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->RenameElement(nullptr, u"x"), STG_E_INVALIDPOINTER);
    EXPECT_EQ(root->RenameElement(u"t", nullptr), STG_E_INVALIDPOINTER);
    // Renaming an element to its own name keeps it.
    ASSERT_EQ(root->RenameElement(u"t", u"t"), S_OK);
    // A rename to its own name works for storages as well as for streams.
    ASSERT_EQ(root->RenameElement(u"sub", u"sub"), S_OK);
    EXPECT_EQ(Tree(root.Get()), "sub{}t=one;");
    // A renamed storage keeps its own element name but is listed and found under the new one.
    ASSERT_EQ(root->RenameElement(u"sub", u"moved"), S_OK);
    // Stat on the moved storage still reports "sub", while the parent lists it as "moved".
    EXPECT_EQ(StatName(sub.Get()), u"sub");
    EXPECT_EQ(Tree(root.Get()), "moved{}t=one;");
}

TEST(CMemStorage, StatGivesTheElementName) {
    auto root = NewStorage(u"top");
    STATSTG record;
    // The name field is preset to a non-null value to prove that STATFLAG_NONAME writes null into
    // it.
    record.pwcsName = reinterpret_cast<char16_t*>(0x1);
    ASSERT_EQ(root->Stat(&record, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(record.pwcsName, nullptr);
    EXPECT_EQ(record.type, STGTY_STORAGE);
    EXPECT_EQ(record.cbSize, 0u);
    EXPECT_EQ(StatName(root.Get()), u"top");
    EXPECT_EQ(StatName(MakeStorage(root.Get(), u"child").Get()), u"child");
    EXPECT_EQ(root->Stat(nullptr, STATFLAG_DEFAULT), STG_E_INVALIDPOINTER);

    ComPtr<IStorage> narrow;
    ASSERT_EQ(CreateMemStorageA("abc", narrow.Put()), S_OK);
    EXPECT_EQ(StatName(narrow.Get()), u"abc");
    // A null name, narrow or wide, gives an empty element name rather than a null one.
    ASSERT_EQ(CreateMemStorageA(nullptr, narrow.Put()), S_OK);
    EXPECT_EQ(StatName(narrow.Get()), u"");
    ASSERT_EQ(CreateMemStorage(nullptr, narrow.Put()), S_OK);
    EXPECT_EQ(StatName(narrow.Get()), u"");
    // A null out pointer for the new storage is refused with E_POINTER.
    EXPECT_EQ(CreateMemStorage(u"x", nullptr), E_POINTER);
}

TEST(CMemStorage, UnsupportedOperations) {
    auto root = NewStorage();
    const FILETIME time{};
    // Each of these operations returns E_NOTIMPL, with or without valid arguments.
    EXPECT_EQ(root->Commit(0), E_NOTIMPL);
    EXPECT_EQ(root->Revert(), E_NOTIMPL);
    EXPECT_EQ(root->SetClass(IID_IStorage), E_NOTIMPL);
    EXPECT_EQ(root->SetStateBits(1, 1), E_NOTIMPL);
    EXPECT_EQ(root->SetElementTimes(u"a", &time, &time, &time), E_NOTIMPL);
    EXPECT_EQ(root->MoveElementTo(u"a", root.Get(), u"b", 0), E_NOTIMPL);
}

TEST(CMemStorage, InterfacesAndLifetime) {
    auto root = NewStorage();
    EXPECT_EQ(OtherReferences(root.Get()), 0u);  // the creator holds the only reference
    void* p = nullptr;
    // QueryInterface adds a reference, which the Release below gives back so the count stays at
    // one.
    ASSERT_EQ(root->QueryInterface(IID_IUnknown, &p), S_OK);
    EXPECT_EQ(p, static_cast<void*>(root.Get()));
    root->Release();
    EXPECT_EQ(root->QueryInterface(IID_IStream, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    // Releasing the storage releases what it holds.
    auto stream = MakeStream(root.Get(), u"s", "x");
    auto sub = MakeStorage(root.Get(), u"sub");
    // The stream is held by both the storage and the caller.
    EXPECT_EQ(OtherReferences(stream.Get()), 1u);
    // This drops the last reference to the root, and the streams and storages it held lose its
    // references.
    root.Reset();
    EXPECT_EQ(OtherReferences(stream.Get()), 0u);
    EXPECT_EQ(OtherReferences(sub.Get()), 0u);
}

TEST(CMemStorage, CopiesItsTreeIntoAnotherStorage) {
    auto source = NewStorage(u"source");
    auto s = MakeStream(source.Get(), u"s", "stream s");
    // The source's position is moved to 3 to show that CopyTo leaves it in place.
    SetStreamPosition(s.Get(), 3);
    auto sub = MakeStorage(source.Get(), u"sub");
    auto inner = MakeStream(sub.Get(), u"inner", "deep");
    MakeStorage(sub.Get(), u"empty");
    auto target = NewStorage(u"target");
    MakeStream(target.Get(), u"s", "old contents");
    MakeStream(target.Get(), u"other", "stays");
    ASSERT_EQ(source->CopyTo(0, nullptr, nullptr, target.Get()), S_OK);
    EXPECT_EQ(GetStreamPosition(s.Get()), 3u);
    // inner is still at 4, the end of "deep" as written.
    EXPECT_EQ(GetStreamPosition(inner.Get()), 4u);
    // The target's old "s" is replaced by the source's, while "other", which the source lacks, is
    // kept.
    EXPECT_EQ(Tree(target.Get()), "other=stays;s=stream s;sub{empty{}inner=deep;}");
    EXPECT_EQ(Tree(source.Get()), "s=stream s;sub{empty{}inner=deep;}");
    // Copies are independent of their sources.
    ASSERT_EQ(s->Write("!", 1, nullptr), S_OK);
    EXPECT_EQ(Tree(target.Get()), "other=stays;s=stream s;sub{empty{}inner=deep;}");
    EXPECT_EQ(source->CopyTo(0, nullptr, nullptr, nullptr), STG_E_INVALIDPOINTER);
}

TEST(CMemStorage, CopyIntoItselfKeepsEverything) {
    auto root = NewStorage();
    MakeStream(root.Get(), u"s", "data");
    auto sub = MakeStorage(root.Get(), u"sub");
    MakeStream(sub.Get(), u"t", "more");
    // Copying a storage into itself leaves the tree as it was.
    ASSERT_EQ(root->CopyTo(0, nullptr, nullptr, root.Get()), S_OK);
    EXPECT_EQ(Tree(root.Get()), "s=data;sub{t=more;}");
}

TEST(CMemStorage, CopyIntoADescendantIsRefused) {
    auto root = NewStorage();
    MakeStream(root.Get(), u"s", "data");
    auto sub = MakeStorage(root.Get(), u"sub");
    auto deeper = MakeStorage(sub.Get(), u"deeper");
    // Copying into a child or a grandchild is refused, and the tree stays unchanged.
    EXPECT_EQ(root->CopyTo(0, nullptr, nullptr, sub.Get()), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->CopyTo(0, nullptr, nullptr, deeper.Get()), STG_E_ACCESSDENIED);
    EXPECT_EQ(Tree(root.Get()), "s=data;sub{deeper{}}");
    // Into an ancestor is a plain copy.
    MakeStream(deeper.Get(), u"leaf", "up");
    // The copy from sub adds deeper next to root's own elements, so root then lists deeper, s and
    // sub, while sub stays as it was.
    ASSERT_EQ(sub->CopyTo(0, nullptr, nullptr, root.Get()), S_OK);
    EXPECT_EQ(Tree(root.Get()), "deeper{leaf=up;}s=data;sub{deeper{leaf=up;}}");
}

TEST(CMemStorage, LockedStreamMemoryShowsTheBytesWritten) {
    auto root = NewStorage();
    auto stream = MakeStream(root.Get(), u"key", "0123456789");
    {
        // The lock lives in its own block so it is released before the stream grows below.
        const KHGlobalLock lock(stream.Get());
        ASSERT_NE(lock.Handle(), nullptr);
        ASSERT_NE(lock.Data(), nullptr);
        EXPECT_EQ(std::string(static_cast<const char*>(lock.Data()), 10), "0123456789");
    }
    // Unlocked again: the stream may grow.
    const std::string big(4096, 'x');
    EXPECT_EQ(stream->Write(big.data(), static_cast<ULONG>(big.size()), nullptr), S_OK);

    // A null stream gives a null handle and null data.
    const KHGlobalLock none(nullptr);
    EXPECT_EQ(none.Handle(), nullptr);
    EXPECT_EQ(none.Data(), nullptr);
    // A stream that this storage did not make also gives a null handle and null data.
    zar::test::UnseekableStream foreign;
    const KHGlobalLock foreignLock(&foreign);
    EXPECT_EQ(foreignLock.Handle(), nullptr);
    EXPECT_EQ(foreignLock.Data(), nullptr);
}

}  // namespace
