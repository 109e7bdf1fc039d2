// Validates scene files (plain JSON) against the schema `shmup schema` prints, with Ajv's draft 2020-12
// validator in strict mode, so that a schema keyword it does not know is an error too.
// Usage: node validate.mjs SCHEMA FILE...
// Prints "FILE: ok", or one "FILE: /pointer: message" line per problem; exits 0 when every file is valid,
// 1 when one is not, 2 when the schema itself is refused.
import Ajv2020 from "ajv/dist/2020.js";
import { readFileSync } from "node:fs";

const [schemaFile, ...files] = process.argv.slice(2);
const ajv = new Ajv2020({ allErrors: true, strict: true });
let validate;
try {
  validate = ajv.compile(JSON.parse(readFileSync(schemaFile, "utf8")));
} catch (e) {
  console.log(`${schemaFile}: ${e.message}`);
  process.exit(2);
}
let invalid = false;
for (const file of files) {
  if (validate(JSON.parse(readFileSync(file, "utf8")))) {
    console.log(`${file}: ok`);
    continue;
  }
  invalid = true;
  for (const e of validate.errors) {
    console.log(`${file}: ${e.instancePath || "/"}: ${e.message}`);
  }
}
process.exit(invalid ? 1 : 0);
