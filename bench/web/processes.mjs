// What the browser's processes have cost, as the kernel counts it: every
// process under this one (the browser is its child), and the user and
// system time of each in clock ticks.
import fs from 'node:fs';

// This process and every process under it, this one first.
export function processTree(top = process.pid) {
  const parents = new Map();
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      parents.set(Number(pid), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {}
  }
  const tree = [top];
  for (let grew = true; grew; ) {
    grew = false;
    for (const [pid, parent] of parents) if (tree.includes(parent) && !tree.includes(pid)) (tree.push(pid), (grew = true));
  }
  return tree;
}

// User and system time of one process so far, in clock ticks (0 once it
// has gone).
export function processTicks(pid) {
  try {
    const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return Number(fields[11]) + Number(fields[12]);
  } catch {
    return 0;
  }
}
