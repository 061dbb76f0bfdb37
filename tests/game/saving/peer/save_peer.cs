// The reference peer for the save file: the platform's own BinaryFormatter (Mono) writing and
// reading Dictionary<string, SaveData>. Compiled by the build with mcs into an assembly named
// like the game's save library ("Stillhouse"), so both sides record the same library name.
//
//   mono Stillhouse.exe write DIR    writes DIR/<graph>.snap for every graph below, plus
//                                    DIR/foreign-<case>.snap: platform files the game refuses
//                                    or reads under another library name
//   mono Stillhouse.exe check DIR [GRAPH...]
//                                    reads DIR/<graph>.snap (written by the game) for the graphs
//                                    named (all by default) and compares each with the graph;
//                                    prints "<graph>: ok" or why not; exit 1 if any differs
//   mono Stillhouse.exe slots FILE   reads a save file the game wrote and prints each inventory
//                                    record: "<FieldName>: Id(count)@ItemGuid | - | ..." ("-"
//                                    for an empty slot); exit 1 if the file cannot be read
//   mono Stillhouse.exe bench FILE N deserializes FILE, then times N rounds of serializing and
//                                    deserializing that table; prints the medians per operation
//                                    in ms of processor time (and of wall time)
//
// The graphs must match the ones the C++ tests build (tests/game/saving/codec_graphs.cpp).

using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Ferrowin.SavingSystem {
[Serializable]
public class SaveData {
    public string FieldName;
    public object Data;
}
}

namespace Ferrowin.InventorySystem {
[Serializable]
public class ItemState {
    public string Id;
    public string ItemGuid;
    public int UsageCount;
}
}

namespace SavePeer {

using Ferrowin.InventorySystem;
using Ferrowin.SavingSystem;
using Table = System.Collections.Generic.Dictionary<string, Ferrowin.SavingSystem.SaveData>;

static class Graphs {
    // Strings built at run time are distinct objects, as the game's are; "" is one object.
    static string S(string text) {
        if (text == null) return null;
        return text.Length == 0 ? string.Empty : new string(text.ToCharArray());
    }

    static void Add(Table t, string guid, string field, object data) {
        t.Add(S(guid), new SaveData { FieldName = S(field), Data = data });
    }

    static ItemState Item(string id, string guid, int count) {
        return new ItemState { Id = S(id), ItemGuid = S(guid), UsageCount = count };
    }

    static ItemState Empty() { return Item("", "", 0); }

    static float Single(uint bits) { return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0); }
    static double Double(ulong bits) { return BitConverter.Int64BitsToDouble((long)bits); }

    public static Table Kinds() {
        var t = new Table();
        Add(t, "k-bool-true", "Door.IsOpen", true);
        Add(t, "k-bool-false", "Door.IsLocked", false);
        Add(t, "k-int32-min", "Counter.Min", int.MinValue);
        Add(t, "k-int32", "InventoryUI._selectedSlot", 3);
        Add(t, "k-int16", "Test.Short", (short)-32768);
        Add(t, "k-int64", "Test.Long", long.MinValue);
        Add(t, "k-uint32", "Test.UInt", uint.MaxValue);
        Add(t, "k-uint64", "Test.ULong", ulong.MaxValue);
        Add(t, "k-single", "Test.Float", 1.5f);
        Add(t, "k-single-tenth", "Test.Tenth", 0.1f);
        Add(t, "k-single-neg-zero", "Test.NegZero", Single(0x80000000u));
        Add(t, "k-single-nan-payload", "Test.NaN", Single(0x7FC00001u));
        Add(t, "k-single-inf", "Test.Inf", float.PositiveInfinity);
        Add(t, "k-single-neg-inf", "Test.NegInf", float.NegativeInfinity);
        Add(t, "k-single-denormal", "Test.Tiny", Single(1u));
        Add(t, "k-single-max", "Test.Max", float.MaxValue);
        Add(t, "k-double", "Test.Double", 0.1);
        Add(t, "k-double-nan-payload", "Test.DoubleNaN", Double(0xFFF8000000000005ul));
        Add(t, "k-double-denormal", "Test.DoubleTiny", Double(1ul));
        Add(t, "k-double-neg-zero", "Test.DoubleNegZero", Double(0x8000000000000000ul));
        Add(t, "k-char", "Test.Char", 'x');
        Add(t, "k-char-cyrillic", "Test.CharZhe", '\u0416');
        Add(t, "k-char-euro", "Test.CharEuro", '\u20AC');
        Add(t, "k-char-nul", "Test.CharNul", '\0');
        Add(t, "k-string", "Test.String", S("hello"));
        Add(t, "k-null", "Test.Nothing", null);
        Add(t, "k-vector3", "Crate.SaveableParameters.Position", new float[] { 1f, 2f, 3f });
        Add(t, "k-vector2", "Test.Vector2", new float[] { -0.5f, 0.25f });
        Add(t, "k-quaternion", "Crate.SaveableParameters.Rotation", new float[] { 0f, 0.70710677f, 0f, 0.70710677f });
        Add(t, "k-floats-empty", "Test.NoFloats", new float[0]);
        Add(t, "k-items", "Inventory._savedItems",
            new ItemState[] { Item("key_red", "3f2a9c1e-0000-4000-8000-000000000001", 1), Empty(), Empty(), Empty() });
        return t;
    }

    public static Table Strings() {
        var t = new Table();
        Add(t, "s-cyrillic", "Дверь.Открыта", S("Привет, мир"));
        Add(t, "ключ-кириллица", "Шкаф.Замок", S("ёЁ"));
        Add(t, "s-empty-data", "Test.Empty", S(""));
        Add(t, "s-empty-field", "", S("no field name"));
        Add(t, "s-emoji", "Test.Emoji", S("\U0001F511 key"));
        Add(t, "s-long", "Test.Long", S(new string('a', 200)));
        Add(t, "s-very-long", "Test.VeryLong", S(new string('б', 10000)));
        Add(t, "s-escapes", "Test.Escapes", S("quote \" backslash \\ tab \t line\nend"));
        Add(t, "s-null-field", null, S("no field name at all"));
        return t;
    }

    public static Table Items() {
        var t = new Table();
        var shared = new ItemState[] { Item("knife", "a-1", 2), Empty() };
        var position = new float[] { 4f, 5f, 6f };
        Add(t, "i-slots", "Inventory._savedItems",
            new ItemState[] { Empty(), Item("key_blue", "b-2", 3), Empty(), Item("хлеб", "c-3", 0) });
        Add(t, "i-all-empty", "Inventory._savedItems", new ItemState[] { Empty(), Empty(), Empty(), Empty() });
        Add(t, "i-none", "Inventory._savedItems", new ItemState[0]);
        Add(t, "i-shared-a", "A.items", shared);
        Add(t, "i-shared-b", "B.items", shared);
        // No FieldName between two references to one array: the second lookup repeats the first.
        Add(t, "i-shared-c", null, shared);
        Add(t, "i-null-texts", "Inventory._savedItems",
            new ItemState[] { Item(null, "d-4", 1), Item("axe", null, 0), Item(null, null, 0) });
        Add(t, "i-position-a", "A.SaveableParameters.Position", position);
        Add(t, "i-position-b", "B.SaveableParameters.Position", position);
        return t;
    }

    // An array of every other stored kind, with edge values, runs of nulls, empty arrays and one
    // array that two records hold.
    public static Table Arrays() {
        var t = new Table();
        var shared = new int[] { 7, -7 };
        Add(t, "a-bool", "A.Flags", new bool[] { true, false, true });
        Add(t, "a-int32", "A.Ints", new int[] { int.MinValue, -1, 0, int.MaxValue });
        Add(t, "a-int16", "A.Shorts", new short[] { short.MinValue, 0, short.MaxValue });
        Add(t, "a-int64", "A.Longs", new long[] { long.MinValue, 1, long.MaxValue });
        Add(t, "a-uint32", "A.UInts", new uint[] { 0, uint.MaxValue });
        Add(t, "a-uint64", "A.ULongs", new ulong[] { 0, ulong.MaxValue });
        Add(t, "a-double", "A.Doubles",
            new double[] { Double(0x7FF8000000000123UL), Double(0x8000000000000000UL), Double(1), 1.5 });
        Add(t, "a-char", "A.Chars", new char[] { 'a', '\u00e9', '\u20ac', '\ud83d', '\ude00', 'z' });
        Add(t, "a-string", "A.Texts", new string[] { S("a"), null, "", null, null, S("Ж"), "" });
        var sparse = new string[301];
        sparse[300] = S("end");
        Add(t, "a-sparse", "A.Sparse", sparse);
        Add(t, "a-no-bools", "A.NoFlags", new bool[0]);
        Add(t, "a-no-texts", "A.NoTexts", new string[0]);
        Add(t, "a-shared-1", "B.Ints", shared);
        Add(t, "a-shared-2", "C.Ints", shared);
        return t;
    }

    // 1,000 records of mixed kinds with 4 ItemState arrays (also the benchmark's table).
    public static Table Thousand() {
        var t = new Table();
        for (int i = 0; i < 1000; ++i) {
            string guid = string.Format("{0:x8}-0000-4000-8000-{1:x12}", i, (long)i * 7919);
            string field = string.Format("Object{0}.Member{1}", i, i % 7);
            object data;
            if (i % 250 == 100) {
                data = new ItemState[] { Item("item" + i, guid, i % 5), Empty(), Empty(), Empty() };
            } else {
                switch (i % 10) {
                    case 0: data = i % 3 == 0; break;
                    case 1: data = i * 37 - 5000; break;
                    case 2: data = (float)i * 0.25f; break;
                    case 3: data = new float[] { (float)i, (float)i + 0.5f, -(float)i }; break;
                    case 4: data = S("value " + i); break;
                    case 5: data = i / 3.0; break;
                    case 6: data = (long)i * 1000000007L; break;
                    case 7: data = new float[] { 0f, 0f, 0f, 1f }; break;
                    case 8: data = null; break;
                    default: data = (short)(i - 500); break;
                }
            }
            Add(t, guid, field, data);
        }
        return t;
    }

    public static readonly string[] Names = { "kinds", "strings", "items", "arrays", "empty", "thousand" };

    public static Table Get(string name) {
        switch (name) {
            case "kinds": return Kinds();
            case "strings": return Strings();
            case "items": return Items();
            case "arrays": return Arrays();
            case "empty": return new Table();
            case "thousand": return Thousand();
        }
        throw new ArgumentException("no graph " + name);
    }
}

// Writes the game's classes under another library name (the platform names the library record,
// not the generic arguments).
class OtherLibrary : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) { return null; }
    public override void BindToName(Type type, out string assemblyName, out string typeName) {
        assemblyName = type.Assembly == typeof(OtherLibrary).Assembly
                           ? "Game.Scripts, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null"
                           : null;
        typeName = null;
    }
}

static class Program {
    static byte[] Serialize(object graph, SerializationBinder binder = null) {
        var formatter = new BinaryFormatter();
        if (binder != null) formatter.Binder = binder;
        using (var stream = new MemoryStream()) {
            formatter.Serialize(stream, graph);
            return stream.ToArray();
        }
    }

    static object Deserialize(byte[] bytes) {
        using (var stream = new MemoryStream(bytes)) return new BinaryFormatter().Deserialize(stream);
    }

    static void Write(string dir) {
        foreach (string name in Graphs.Names) {
            File.WriteAllBytes(Path.Combine(dir, name + ".snap"), Serialize(Graphs.Get(name)));
        }
        File.WriteAllBytes(Path.Combine(dir, "foreign-other-library.snap"), Serialize(Graphs.Items(), new OtherLibrary()));
        var ints = new Dictionary<string, int>();
        ints.Add("a", 1);
        File.WriteAllBytes(Path.Combine(dir, "foreign-int-map.snap"), Serialize(ints));
        File.WriteAllBytes(Path.Combine(dir, "foreign-list.snap"), Serialize(new List<int> { 1, 2 }));
        var list = new Table();
        list.Add("l", new SaveData { FieldName = "A.list", Data = new List<int> { 1, 2 } });
        File.WriteAllBytes(Path.Combine(dir, "foreign-list-datum.snap"), Serialize(list));
        var bytes = new Table();
        bytes.Add("b", new SaveData { FieldName = "A.byte", Data = (byte)7 });
        File.WriteAllBytes(Path.Combine(dir, "foreign-byte-datum.snap"), Serialize(bytes));
        var nulls = new Table();
        nulls.Add("n", new SaveData { FieldName = "Inventory._savedItems", Data = new ItemState[4] });
        File.WriteAllBytes(Path.Combine(dir, "foreign-null-slots.snap"), Serialize(nulls));
        var objects = new Table();
        objects.Add("o", new SaveData { FieldName = "A.objects", Data = new object[] { null, null, 1, "x", null } });
        File.WriteAllBytes(Path.Combine(dir, "foreign-object-array.snap"), Serialize(objects));
        var ordinal = new Table(StringComparer.Ordinal);
        ordinal.Add("c", new SaveData { FieldName = "A.b", Data = 1 });
        File.WriteAllBytes(Path.Combine(dir, "foreign-ordinal-comparer.snap"), Serialize(ordinal));
    }

    static string Bits(object value) {
        if (value is float) return "Single 0x" + BitConverter.ToUInt32(BitConverter.GetBytes((float)value), 0).ToString("x8");
        if (value is double) return "Double 0x" + BitConverter.DoubleToInt64Bits((double)value).ToString("x16");
        if (value is char) return "Char U+" + ((int)(char)value).ToString("X4");
        if (value == null) return "null";
        return value.GetType().Name + " " + value;
    }

    // Why `actual` differs from `expected`, or null when equal (exact types, float bits, order,
    // and which records share one array).
    static string Compare(Table expected, Table actual) {
        if (expected.Count != actual.Count) return string.Format("{0} records, expected {1}", actual.Count, expected.Count);
        var e = new List<KeyValuePair<string, SaveData>>(expected);
        var a = new List<KeyValuePair<string, SaveData>>(actual);
        for (int i = 0; i < e.Count; ++i) {
            if (e[i].Key != a[i].Key) return string.Format("record {0} has key \"{1}\", expected \"{2}\"", i, a[i].Key, e[i].Key);
            string key = e[i].Key;
            SaveData x = e[i].Value, y = a[i].Value;
            if (y == null) return "record \"" + key + "\" is null";
            if (x.FieldName != y.FieldName) return string.Format("\"{0}\": FieldName \"{1}\", expected \"{2}\"", key, y.FieldName, x.FieldName);
            string why = CompareData(x.Data, y.Data);
            if (why != null) return "\"" + key + "\": " + why;
        }
        for (int i = 0; i < e.Count; ++i) {
            for (int j = i + 1; j < e.Count; ++j) {
                if (!(e[i].Value.Data is Array)) continue;
                bool expectShared = ReferenceEquals(e[i].Value.Data, e[j].Value.Data);
                bool shared = ReferenceEquals(a[i].Value.Data, a[j].Value.Data);
                if (expectShared != shared) {
                    return string.Format("\"{0}\" and \"{1}\" {2} one array", e[i].Key, e[j].Key, shared ? "share" : "do not share");
                }
            }
        }
        return null;
    }

    static string CompareData(object x, object y) {
        if (x == null || y == null) return x == y ? null : string.Format("{0}, expected {1}", Bits(y), Bits(x));
        if (x.GetType() != y.GetType()) return string.Format("{0}, expected {1}", y.GetType(), x.GetType());
        if (x is float[]) {
            var p = (float[])x;
            var q = (float[])y;
            if (p.Length != q.Length) return string.Format("{0} floats, expected {1}", q.Length, p.Length);
            for (int i = 0; i < p.Length; ++i) {
                if (Bits(p[i]) != Bits(q[i])) return string.Format("element {0}: {1}, expected {2}", i, Bits(q[i]), Bits(p[i]));
            }
            return null;
        }
        if (x is ItemState[]) {
            var p = (ItemState[])x;
            var q = (ItemState[])y;
            if (p.Length != q.Length) return string.Format("{0} slots, expected {1}", q.Length, p.Length);
            for (int i = 0; i < p.Length; ++i) {
                if (q[i] == null) return string.Format("slot {0} is null", i);
                if (p[i].Id != q[i].Id || p[i].ItemGuid != q[i].ItemGuid || p[i].UsageCount != q[i].UsageCount) {
                    return string.Format("slot {0}: \"{1}\" \"{2}\" {3}, expected \"{4}\" \"{5}\" {6}", i, q[i].Id, q[i].ItemGuid,
                                         q[i].UsageCount, p[i].Id, p[i].ItemGuid, p[i].UsageCount);
                }
            }
            return null;
        }
        if (x is Array) {
            var p = (Array)x;
            var q = (Array)y;
            if (p.Length != q.Length) return string.Format("{0} elements, expected {1}", q.Length, p.Length);
            for (int i = 0; i < p.Length; ++i) {
                string want = Bits(p.GetValue(i)), got = Bits(q.GetValue(i));
                if (want != got) return string.Format("element {0}: {1}, expected {2}", i, got, want);
            }
            return null;
        }
        return Bits(x) == Bits(y) ? null : string.Format("{0}, expected {1}", Bits(y), Bits(x));
    }

    static int Check(string dir, string[] names) {
        int failures = 0;
        foreach (string name in names.Length > 0 ? names : Graphs.Names) {
            string why;
            try {
                var actual = Deserialize(File.ReadAllBytes(Path.Combine(dir, name + ".snap"))) as Table;
                why = actual == null ? "not a Dictionary<string, SaveData>" : Compare(Graphs.Get(name), actual);
            } catch (Exception error) {
                why = error.GetType().Name + ": " + error.Message;
            }
            Console.WriteLine(name + ": " + (why ?? "ok"));
            if (why != null) ++failures;
        }
        return failures == 0 ? 0 : 1;
    }

    static double Median(List<double> values) {
        values.Sort();
        return values[values.Count / 2];
    }

    // Processor time of the whole process (all its threads: the collector's too), in ms.
    static double CpuMilliseconds() {
        var process = Process.GetCurrentProcess();
        process.Refresh();
        return process.TotalProcessorTime.TotalMilliseconds;
    }

    // Medians over the rounds of the time per operation, in processor time and wall time.
    static int Bench(string file, int rounds) {
        byte[] bytes = File.ReadAllBytes(file);
        var table = (Table)Deserialize(bytes);
        const int perRound = 10;
        for (int i = 0; i < perRound; ++i) Deserialize(Serialize(table));  // warm up the JIT
        var writes = new List<double>();
        var reads = new List<double>();
        var wallWrites = new List<double>();
        var wallReads = new List<double>();
        for (int r = 0; r < rounds; ++r) {
            double cpu = CpuMilliseconds();
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < perRound; ++i) Serialize(table);
            wallWrites.Add(clock.Elapsed.TotalMilliseconds / perRound);
            writes.Add((CpuMilliseconds() - cpu) / perRound);
            cpu = CpuMilliseconds();
            clock = Stopwatch.StartNew();
            for (int i = 0; i < perRound; ++i) Deserialize(bytes);
            wallReads.Add(clock.Elapsed.TotalMilliseconds / perRound);
            reads.Add((CpuMilliseconds() - cpu) / perRound);
        }
        Console.WriteLine("records {0} bytes {1}", table.Count, bytes.Length);
        Console.WriteLine("mono write_ms {0:F4} wall {1:F4}", Median(writes), Median(wallWrites));
        Console.WriteLine("mono read_ms {0:F4} wall {1:F4}", Median(reads), Median(wallReads));
        return 0;
    }

    static int Slots(string file) {
        Table table;
        try {
            table = Deserialize(File.ReadAllBytes(file)) as Table;
        } catch (Exception error) {
            Console.WriteLine(error.GetType().Name + ": " + error.Message);
            return 1;
        }
        if (table == null) {
            Console.WriteLine("not a Dictionary<string, SaveData>");
            return 1;
        }
        foreach (var record in table) {
            var slots = record.Value.Data as ItemState[];
            if (slots == null) continue;
            var parts = new List<string>();
            foreach (ItemState slot in slots) {
                parts.Add(slot == null ? "null" : slot.Id.Length == 0 && slot.ItemGuid.Length == 0 ? "-"
                          : string.Format("{0}({1})@{2}", slot.Id, slot.UsageCount, slot.ItemGuid));
            }
            Console.WriteLine(record.Value.FieldName + ": " + string.Join(" | ", parts.ToArray()));
        }
        return 0;
    }

    static int Main(string[] args) {
        if (args.Length == 2 && args[0] == "write") {
            Write(args[1]);
            return 0;
        }
        if (args.Length >= 2 && args[0] == "check") {
            var names = new string[args.Length - 2];
            Array.Copy(args, 2, names, 0, names.Length);
            return Check(args[1], names);
        }
        if (args.Length == 3 && args[0] == "bench") return Bench(args[1], int.Parse(args[2]));
        if (args.Length == 2 && args[0] == "slots") return Slots(args[1]);
        Console.Error.WriteLine("usage: Stillhouse.exe write DIR | check DIR [GRAPH...] | slots FILE | bench FILE ROUNDS");
        return 2;
    }
}

}  // namespace SavePeer
