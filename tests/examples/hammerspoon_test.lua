-- Runs the Hammerspoon recipe under plain Lua 5.4, with a stand-in `hs` table and
-- a stand-in notchprobe at the path in NOTCHPROBE: the recipe keeps the last good
-- figures, whatever the tool prints after them, and its watcher outlives a
-- garbage collection.
--   NOTCHPROBE=PATH lua5.4 tests/examples/hammerspoon_test.lua RECIPE
-- Exits 77, saying why, under another Lua than the 5.4 that Hammerspoon embeds.
if _VERSION ~= "Lua 5.4" then
  print("not run: the Hammerspoon recipe is checked with Lua 5.4, and this is " .. _VERSION)
  os.exit(77)
end
local recipe = assert(arg[1], "usage: hammerspoon_test.lua RECIPE")
local tool = assert(os.getenv("NOTCHPROBE"), "NOTCHPROBE names the stand-in's path")

local function quoted(path)
  return "'" .. path:gsub("'", [['\'']]) .. "'"
end
assert(os.execute("mkdir -p " .. quoted(tool:match("^(.*)/"))))

-- Makes the stand-in print TEXT as it stands (no line feed added), or removes it.
local function standin_prints(text)
  if text == nil then
    os.remove(tool)
    return
  end
  local file = assert(io.open(tool, "w"))
  file:write("#!/bin/sh\ncat <<'LINE'\n" .. text .. "\nLINE\n")
  file:close()
  assert(os.execute("chmod 755 " .. quoted(tool)))
end

-- The stand-in for hs.json.decode: flat objects of numbers, null and strings, the
-- only JSON a line of the tool can hold. As Hammerspoon's, it gives nil for text
-- that is not JSON and logs that, and drops a member that is null.
local decode_errors = 0
local function decode(text)
  local body = text:match("^%s*{(.*)}%s*$")
  local object = {}
  for member in (body or ""):gmatch("[^,]+") do
    local key, value = member:match('^%s*"([^"]*)"%s*:%s*(.-)%s*$')
    local number = value and value:match("^%-?%d+%.?%d*[eE]?[-+]?%d*$") and tonumber(value)
    if number then
      object[key] = number + 0.0
    elseif value ~= "null" and not (value and value:match('^"[^"]*"$')) then
      body = nil
    end
  end
  if body == nil then
    decode_errors = decode_errors + 1
    return nil
  end
  return object
end

-- A watcher is kept only as weakly as Hammerspoon keeps one: a recipe that holds it
-- only in a local loses it to the collector.
local watchers = setmetatable({}, { __mode = "v" })
hs = {
  execute = function(command)
    local pipe = assert(io.popen(command))
    local output = pipe:read("a")
    local ok, how, code = pipe:close()
    return output, ok, how, code
  end,
  json = { decode = decode },
  screen = {
    watcher = {
      new = function(fn)
        local watcher = { fn = fn }
        function watcher:start()
          self.started = true
          return self
        end
        watchers[#watchers + 1] = watcher
        return watcher
      end,
    },
  },
}

local failed = 0
local function expect(what, got, want)
  if got ~= want then
    print(string.format("FAIL: %s: %s, not %s", what, tostring(got), tostring(want)))
    failed = failed + 1
  end
end

-- Loading with no tool at all leaves the figures unset, and raises nothing.
standin_prints(nil)
notch = nil
local loaded, err = pcall(dofile, recipe)
expect("loads without the tool", loaded, true)
if not loaded then
  print(err)
  os.exit(1)
end
expect("no width without the tool", notch.width, nil)
expect("no top without the tool", notch.top, nil)

-- Loaded with the tool, it measures at once, and tells notch.changed set beforehand.
local changes = {}
notch = {
  changed = function(width, top)
    changes[#changes + 1] = width .. " " .. top
  end,
}
standin_prints('{"top":32.0,"notchWidth":185.0}')
dofile(recipe)
expect("width measured at load", notch.width, 185.0)
expect("top measured at load", notch.top, 32.0)
expect("changed told at load", changes[1], "185.0 32.0")

collectgarbage("collect")
collectgarbage("collect")
local watcher = watchers[#watchers]
expect("the watcher outlives a garbage collection", watcher ~= nil, true)
if watcher == nil then
  os.exit(1)
end
expect("the watcher is started", watcher.started, true)

-- Each line in turn, as the watcher sees a display change. Figures are kept in
-- points as the tool gives them: Hammerspoon draws with fractions.
--   { line (nil: no tool), width after it, top after it, why }
local cases = {
  { '{"top":38.0,"notchWidth":220.9}', 220.9, 38.0, "a new resolution: new figures, not rounded" },
  { '{"top":0.0,"notchWidth":0.0}', 220.9, 38.0, "no housing on the primary display" },
  { '{"top":32.0,"notchWidth":null}', 220.9, 38.0, "a figure that is not a number" },
  { '{"top":null,"notchWidth":185.0}', 220.9, 38.0, "a width without a top" },
  { '{"top":32.0,"notchWidth":-20.0}', 220.9, 38.0, "strips wider than the frame" },
  { '{"top":32.0,"notchWidth":-0.0}', 220.9, 38.0, "negative zero is not above 0" },
  { "", 220.9, 38.0, "an empty line" },
  { "_RegisterApplication(), FAILED TO establish the default connection", 220.9, 38.0, "text that is not JSON" },
  { '{"top":32.0,"notchWidth":18.5.0}', 220.9, 38.0, "a number that does not parse" },
  { nil, 220.9, 38.0, "no tool at all" },
  { '{"top":32.0,"notchWidth":185.0}', 185.0, 32.0, "back to the default resolution" },
}
for _, case in ipairs(cases) do
  local line, width, top, why = case[1], case[2], case[3], case[4]
  standin_prints(line)
  local ok, message = pcall(watcher.fn)
  expect(why .. ": runs without an error", ok, true)
  if not ok then
    print(message)
  end
  expect(why .. ": width", notch.width, width)
  expect(why .. ": top", notch.top, top)
end
expect("changed told once a change", table.concat(changes, ", "), "185.0 32.0, 220.9 38.0, 185.0 32.0")
-- Only the malformed number reached the decoder: hs.json.decode logs every failure.
expect("text that is not an object never decoded", decode_errors, 1)

-- With no NOTCHPROBE, the tool where each install puts it, asked afresh at each
-- measure; the recipe is loaded as a copy that looks under a folder of the check's
-- own instead of the machine's /opt/homebrew/bin and /usr/local/bin.
local root = tool:match("^(.*)/") .. "/places"
local source = assert(io.open(recipe)):read("a")
local moved, homebrew, usr_local
moved, homebrew = source:gsub('"/opt/homebrew/bin/notchprobe"', '"' .. root .. '/opt/homebrew/bin/notchprobe"')
moved, usr_local = moved:gsub('"/usr/local/bin/notchprobe"', '"' .. root .. '/usr/local/bin/notchprobe"')
expect("the recipe names /opt/homebrew/bin/notchprobe once", homebrew, 1)
expect("the recipe names /usr/local/bin/notchprobe once", usr_local, 1)
-- Puts a tool printing WIDTH at the place DIR under root, or removes it (nil).
local function place(dir, width)
  local file = root .. "/" .. dir .. "/notchprobe"
  os.remove(file)
  if width then
    assert(os.execute("mkdir -p " .. quoted(root .. "/" .. dir)))
    local out = assert(io.open(file, "w"))
    out:write("#!/bin/sh\necho '{\"top\":32.0,\"notchWidth\":" .. width .. "}'\n")
    out:close()
    assert(os.execute("chmod 755 " .. quoted(file)))
  end
end
local getenv = os.getenv
os.getenv = function(name)
  if name == "NOTCHPROBE" then
    return nil
  end
  return getenv(name)
end
notch = nil
place("opt/homebrew/bin", nil)
place("usr/local/bin", nil)
assert(load(moved, "=relocated notch.lua"))()
local relocated = notchWatcher
--   { at /opt/homebrew/bin, at /usr/local/bin, width after, why }
local places = {
  { nil, nil, nil, "no tool in either place" },
  { "185.0", nil, 185.0, "Homebrew on Apple silicon, found once installed" },
  { nil, "220.9", 220.9, "Homebrew on Intel, the release archive, a source install" },
  { "185.0", "100.0", 185.0, "both: Homebrew on Apple silicon first" },
}
for _, case in ipairs(places) do
  place("opt/homebrew/bin", case[1])
  place("usr/local/bin", case[2])
  relocated.fn()
  expect("no NOTCHPROBE, " .. case[4], notch.width, case[3])
end
os.getenv = getenv

print(string.format("Hammerspoon recipe: %d cases, %d failed", #cases + #places + 1, failed))
os.exit(failed == 0 and 0 or 1)
