// The servers a school might put the site on, as the web tests and the web
// benchmarks start them: a free port, a server program started on it, and
// nginx set up with the lines docs/web.md gives it.
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import { spawn } from "node:child_process";
import { until } from "./site.mjs";

// The lines docs/web.md gives a server: its code block of that language.
const guide = fs.readFileSync(new URL("../../docs/web.md", import.meta.url), "utf8");
export function guideLines(language) {
  const block = guide.match(new RegExp("```" + language + "\\n([\\s\\S]*?)\\n\\s*```"));
  if (!block)
    throw new Error(`docs/web.md has no ${language} lines`);
  return block[1].split("\n").map((line) => line.trim()).join("\n");
}
export const freePort = () => new Promise((resolve) => {
  const probe = net.createServer().listen(0, "127.0.0.1", () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

// A server started as a program, listening on port; stopped at the end.
export async function started(command, args, port) {
  const child = spawn(command, args, { stdio: ["ignore", "ignore", "pipe"] });
  let said = "";
  child.stderr.on("data", (data) => { said += data; });
  const up = await until(() => new Promise((resolve) => {
    const probe = net.connect(port, "127.0.0.1", () => { probe.destroy(); resolve(true); });
    probe.on("error", () => resolve(false));
  }), 10000);
  if (!up)
    throw new Error(`${command} did not start: ${said}`);
  return child;
}

// The lines docs/web.md gives an nginx site, in a server of their own.
export function nginxConfig(site, work, port) {
  const lines = guideLines("nginx");
  const conf = path.join(work, "nginx.conf");
  fs.writeFileSync(conf, `
load_module /usr/lib/nginx/modules/ngx_http_brotli_static_module.so;
daemon off;
master_process off;
pid ${work}/nginx.pid;
error_log ${work}/nginx.log;
events {}
http {
  include /etc/nginx/mime.types;
  types { application/wasm wasm; }
  access_log off;
  client_body_temp_path ${work}/body;
  proxy_temp_path ${work}/proxy;
  fastcgi_temp_path ${work}/fastcgi;
  uwsgi_temp_path ${work}/uwsgi;
  scgi_temp_path ${work}/scgi;
  server {
    listen 127.0.0.1:${port};
    root ${site};
    ${lines}
  }
}
`);
  return conf;
}

