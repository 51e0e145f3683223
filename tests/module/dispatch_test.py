"""Command dispatch through the module: parse errors, command words, list."""
import json
import unittest

from _velmor_strategy_ci import Session

VERSION = '{"version":"0.2.0"}'


def error(text):
    return json.dumps({"error": text, "ok": False}, separators=(",", ":"), ensure_ascii=False)


class SyntaxErrorTest(unittest.TestCase):
    def test_messages_and_positions(self):
        nest_ok = '{"cmd":"version","x":' + "[" * 126 + "]" * 126 + "}"
        nest_deep = '{"cmd":"version","x":' + "[" * 127 + "]" * 127 + "}"
        cases = [
            ("", "EOF while parsing a value at line 1 column 0"),
            ("   ", "EOF while parsing a value at line 1 column 3"),
            ("\n\n", "EOF while parsing a value at line 3 column 0"),
            ('{"cmd":"version"} x', "trailing characters at line 1 column 19"),
            ('{"cmd":"version"}\n  x', "trailing characters at line 2 column 3"),
            ('{"cmd":"version"', "EOF while parsing an object at line 1 column 16"),
            ('{"cmd":["version"', "EOF while parsing a list at line 1 column 17"),
            ('{"cmd":"vers', "EOF while parsing a string at line 1 column 12"),
            ('{"cmd" "version"}', "expected `:` at line 1 column 8"),
            ('{"cmd":"version" "x":1}', "expected `,` or `}` at line 1 column 18"),
            ('{"cmd":[1 2]}', "expected `,` or `]` at line 1 column 11"),
            ("{1:2}", "key must be a string at line 1 column 2"),
            ('{"cmd":"version",}', "trailing comma at line 1 column 18"),
            ('{"cmd":[1,]}', "trailing comma at line 1 column 11"),
            ("{\n\"cmd\":\x01}", "expected value at line 2 column 7"),
            ('{"cmd":"a\x01"}', "control character (\\u0000-\\u001F) found while parsing a string"
                                " at line 1 column 10"),
            ('{"cmd":1e400}', "number out of range at line 1 column 12"),
            (nest_deep, "recursion limit exceeded at line 1 column 148"),
        ]
        s = Session()
        for text, message in cases:
            with self.subTest(text=text[:40]):
                self.assertEqual(s.command(text), error("json error: " + message))
        self.assertEqual(s.command(nest_ok), VERSION)

    def test_whitespace_around_the_document(self):
        s = Session()
        self.assertEqual(s.command(' \t\r\n{"cmd":"version"}  \n\n '), VERSION)


class CommandWordTest(unittest.TestCase):
    def test_missing_or_unknown_command(self):
        cases = [
            ("[]", "bad spec: missing cmd"),
            ("{}", "bad spec: missing cmd"),
            ('"version"', "bad spec: missing cmd"),
            ("5", "bad spec: missing cmd"),
            ("null", "bad spec: missing cmd"),
            ('{"cmd":null}', "bad spec: missing cmd"),
            ('{"cmd":5}', "bad spec: missing cmd"),
            ('{"cmd":["version"]}', "bad spec: missing cmd"),
            ('{"command":"list"}', "bad spec: missing cmd"),
            ('{"CMD":"version"}', "bad spec: missing cmd"),
            ('{"cmd":"LIST"}', "bad spec: unknown cmd: LIST"),
            ('{"cmd":""}', "bad spec: unknown cmd: "),
            ('{"cmd":" version"}', "bad spec: unknown cmd:  version"),
            ('{"cmd":"versions"}', "bad spec: unknown cmd: versions"),
            ('{"cmd":"say \\"hi\\"\\n"}', 'bad spec: unknown cmd: say "hi"\n'),
            ('{"cmd":"caf\\u00e9"}', "bad spec: unknown cmd: caf\u00e9"),
        ]
        s = Session()
        for text, message in cases:
            with self.subTest(text=text):
                self.assertEqual(s.command(text), error(message))

    def test_escaped_quote_in_the_error_text(self):
        self.assertEqual(Session().command('{"cmd":"a\\"b"}'),
                         '{"error":"bad spec: unknown cmd: a\\"b","ok":false}')

    def test_version_reads_nothing_else(self):
        s = Session()
        self.assertEqual(s.command('{"cmd":"version","tests":"junk","data":null}'), VERSION)
        self.assertEqual(s.command('{"zz":1,"cmd":"version","aa":[{}]}'), VERSION)

    def test_last_value_of_a_repeated_key_counts(self):
        s = Session()
        self.assertEqual(s.command('{"cmd":"list","cmd":"version"}'), VERSION)
        self.assertEqual(s.command('{"cmd":"version","cmd":"nope"}'), error("bad spec: unknown cmd: nope"))
        self.assertEqual(s.command('{"cmd":"version","cmd":null}'), error("bad spec: missing cmd"))

    def test_same_text_same_response(self):
        s = Session()
        text = '{"cmd":"list","tests":[{"id":"z","strategy":1,"dataset_ref":""}]}'
        self.assertEqual(s.command(text), s.command(text))


class ListTest(unittest.TestCase):
    def test_ids_sorted_by_bytes_with_duplicates(self):
        text = ('{"cmd":"list","tests":[{"id":"b","strategy":{},"dataset_ref":"d"},'
                '{"id":"a","strategy":{},"dataset_ref":"d"},'
                '{"id":"b","strategy":null,"dataset_ref":"e"}]}')
        self.assertEqual(Session().command(text), '{"ids":["a","b","b"]}')

    def test_byte_order_and_prefixes(self):
        ids = ["b", "B", "ab", "a", "\u00e9", "~", "", "a\u0000"]
        tests = [{"id": i, "strategy": {}, "dataset_ref": "d"} for i in ids]
        response = Session().command(json.dumps({"cmd": "list", "tests": tests}))
        expected = sorted(ids, key=lambda t: t.encode())
        self.assertEqual(json.loads(response), {"ids": expected})
        self.assertEqual(expected[:3], ["", "B", "a"])

    def test_empty_and_missing_tests(self):
        s = Session()
        self.assertEqual(s.command('{"cmd":"list","tests":[]}'), '{"ids":[]}')
        self.assertEqual(s.command('{"cmd":"list"}'), error("json error: missing field `tests`"))
        self.assertEqual(s.command('{"cmd":"list","tests":{}}'),
                         error("json error: invalid type: map, expected a sequence"))
        self.assertEqual(s.command('{"cmd":"list","tests":null}'),
                         error("json error: invalid type: null, expected a sequence"))

    def test_list_ignores_data_but_reads_every_test(self):
        s = Session()
        self.assertEqual(
            s.command('{"cmd":"list","data":5,"tests":[{"id":"x","strategy":{},"dataset_ref":"d"}]}'),
            '{"ids":["x"]}')
        self.assertEqual(
            s.command('{"cmd":"list","tests":[{"id":"x","strategy":{},"dataset_ref":"d"},{"id":"y"}]}'),
            error("json error: missing field `strategy`"))
        self.assertEqual(
            s.command('{"cmd":"list","tests":[["t",{},"d"],["u",null]]}'),
            error("json error: invalid length 2, expected struct StrategyTest with 7 elements"))
        self.assertEqual(s.command('{"cmd":"list","tests":[["t",{},"d"]]}'), '{"ids":["t"]}')

    def test_test_fields_in_key_order(self):
        # "dataset_ref" sorts before "id": its bad value is reported first
        self.assertEqual(
            Session().command('{"cmd":"list","tests":[{"id":5,"dataset_ref":true}]}'),
            error("json error: invalid type: boolean `true`, expected a string"))


class EnvelopeTest(unittest.TestCase):
    def test_missing_test(self):
        s = Session()
        self.assertEqual(s.command('{"cmd":"bless"}'), error("json error: missing field `test`"))

    def test_data_is_read_before_test(self):
        text = '{"cmd":"bless","test":{"strategy":{},"dataset_ref":"d"},"data":{"d":[[60,"x",1,1,1]]}}'
        self.assertEqual(Session().command(text), error('json error: invalid type: string "x", expected f64'))

    def test_data_shapes(self):
        t = '"test":{"id":"t","strategy":{},"dataset_ref":"d"}'
        cases = [
            ('"data":null', "json error: invalid type: null, expected a map"),
            ('"data":{"d":{}}', "json error: invalid type: map, expected a sequence"),
            ('"data":{"d":[[60,100,101,99]]}',
             "json error: invalid length 4, expected struct Candle with 6 elements"),
            ('"data":{"d":[[60,100,101,99,1,2,3]]}',
             "json error: invalid length 7, expected fewer elements in array"),
            ('"data":{"d":[{"high":1,"low":1,"close":1}]}', "json error: missing field `time`"),
            ('"data":{"d":[[60.0,1,1,1,1]]}',
             "json error: invalid type: floating point `60.0`, expected i64"),
            ('"data":{"d":[[9223372036854775808,1,1,1,1]]}',
             "json error: invalid value: integer `9223372036854775808`, expected i64"),
            ('"data":{"d":[5]}', "json error: invalid type: integer `5`, expected struct Candle"),
            ('"data":{"b":[[1,1,1,1,null]],"a":[[1,1,1,"o",1]]}',
             'json error: invalid type: string "o", expected f64'),
        ]
        s = Session()
        for data, message in cases:
            with self.subTest(data=data):
                self.assertEqual(s.command('{"cmd":"bless",%s,%s}' % (data, t)), error(message))


if __name__ == "__main__":
    unittest.main()
