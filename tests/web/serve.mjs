// The build served by scripts/serve on a free port of 127.0.0.1, for the page tests and the
// measuring scripts beside them.
import { spawn } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");

// Resolves once the server says where it listens: { child, origin, port }.
export function serve(folder, port = 0) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(repo, "scripts", "serve"), "--port", String(port), folder],
      { stdio: ["ignore", "pipe", "inherit"] });
    let out = "";
    child.stdout.on("data", (data) => {
      out += data;
      const found = out.match(/at (http:\/\/127\.0\.0\.1:(\d+)\/)/);
      if (found) resolve({ child, origin: found[1], port: Number(found[2]) });
    });
    child.on("exit", (code) => reject(new Error(`scripts/serve ended (${code}): ${out}`)));
  });
}

// Resolves once the server has ended.
export function stop(server) {
  return new Promise((resolve) => {
    server.child.removeAllListeners("exit");
    server.child.on("exit", resolve);
    server.child.kill("SIGTERM");
  });
}
