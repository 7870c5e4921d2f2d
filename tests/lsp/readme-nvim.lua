-- After the README's Neovim setup: opens LSP_FILE, waits for the index to hold each name of
-- LSP_QUERY (apart by blanks, one from each root, as the roots are indexed side by side), asks
-- for the definition at each of LSP_POSITIONS ("line:character line:character ...") and writes
-- the answers to LSP_OUT as JSON.
local env = vim.env

local function run()
  vim.cmd('edit ' .. vim.fn.fnameescape(env.LSP_FILE))
  local bufnr = vim.api.nvim_get_current_buf()
  local out = { filetype = vim.bo.filetype }
  out.attached = vim.wait(30000, function() return #vim.lsp.buf_get_clients(bufnr) > 0 end, 20)
  if out.attached then
    local function ask(method, params)
      local answers = vim.lsp.buf_request_sync(bufnr, method, params, 30000) or {}
      for _, answer in pairs(answers) do return answer.result end
    end
    out.indexed = vim.wait(30000, function()
      for name in env.LSP_QUERY:gmatch('%S+') do
        local hits = ask('workspace/symbol', { query = name })
        if hits == nil or #hits == 0 then return false end
      end
      return true
    end, 50)
    out.definitions = {}
    for line, character in env.LSP_POSITIONS:gmatch('(%d+):(%d+)') do
      local result = ask('textDocument/definition', {
        textDocument = { uri = vim.uri_from_bufnr(bufnr) },
        position = { line = tonumber(line), character = tonumber(character) },
      })
      table.insert(out.definitions, result or vim.NIL)
    end
  end
  vim.fn.writefile({ vim.fn.json_encode(out) }, env.LSP_OUT)
end

-- A failure ends Neovim with its reason rather than leaving it waiting.
local ok, err = pcall(run)
if not ok then
  io.stderr:write('failed: ' .. tostring(err) .. '\n')
  vim.cmd('cquit 2')
end
for _, client in pairs(vim.lsp.get_active_clients()) do client.stop() end
vim.wait(5000, function() return #vim.lsp.get_active_clients() == 0 end, 20)
vim.cmd('qa!')
